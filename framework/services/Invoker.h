#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/time/Routine.h"

/// Delayed and repeating calls by method name on real time, unaffected by the time scale and
/// by pausing. A call sends its message to every component of this object with that method.
/// The calls are routines of this component: they end when its object is deactivated or
/// destroyed, and go on while only the component is disabled.
class Invoker final : public engine::Component {
public:
    /// One-shot calls are not tracked: they cannot be cancelled, and two of one name both run.
    void InvokeRealtime(std::string_view methodName, float delay);
    /// Replaces a repeating call of the same name, timed from this call.
    void InvokeRepeatingRealtime(std::string_view methodName, float firstDelay, float repeatInterval);
    /// Only repeating calls; nothing when there is none of that name.
    void CancelInvokeRealtime(std::string_view methodName);
    bool IsRepeating(std::string_view methodName) const;

private:
    engine::Routine SendAfter(std::string method, float delay);
    engine::Routine SendRepeatedly(std::string method, float firstDelay, float repeatInterval);

    std::unordered_map<std::string, engine::RoutineHandle> repeating;
};
