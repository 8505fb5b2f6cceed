#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

/// Delayed and repeating calls by method name on real time, unaffected by the time scale and
/// by pausing. A call sends its message to every component of this object with that method.
class Invoker final : public engine::Component {
public:
    /// One-shot calls are not tracked: they cannot be cancelled, and two of one name both run.
    void InvokeRealtime(std::string_view methodName, float delay);
    /// Replaces a repeating call of the same name, timed from this call.
    void InvokeRepeatingRealtime(std::string_view methodName, float firstDelay, float repeatInterval);
    /// Only repeating calls; nothing when there is none of that name.
    void CancelInvokeRealtime(std::string_view methodName);
    bool IsRepeating(std::string_view methodName) const;

protected:
    void Update() override;
    /// Calls end when the object is deactivated, as routines do.
    void OnDisable() override;

private:
    struct Call {
        std::string method;
        /// Real seconds since start-up.
        double due = 0.0;
        float interval = 0.0f;
        bool repeating = false;
        bool ended = false;
        int64_t startFrame = 0;
    };

    void Add(std::string_view methodName, float delay, float interval, bool repeating);
    double Now() const;

    std::vector<Call> calls;
};
