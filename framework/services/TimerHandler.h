#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "framework/services/Singleton.h"

/// Progress of one running timer.
struct TimeData {
    /// Seconds of scaled time elapsed so far.
    float currentTime = 0.0f;
    /// Elapsed over duration; not clamped, so the last step may pass 1.
    float currentPercentage = 0.0f;
    bool stop = false;
};

/// Keyed count-downs on scaled time, stepped once per frame. A key holds at most one timer:
/// starting again replaces it, and the replaced one ends without its finish callback. A
/// timer whose key is destroyed ends silently.
class TimerHandler final : public Singleton<TimerHandler> {
public:
    /// The first step runs inside the call: a duration of 0 or less finishes at once, a
    /// positive one ticks with this frame's delta time. `tick` gets the fraction done.
    void StartTimer(std::function<void()> onFinish, float time, engine::Ref<engine::Object> key,
                    std::function<void(float)> tick = {});
    /// Nothing when the key has no running timer.
    std::optional<TimeData> GetCurrentTime(engine::Ref<engine::Object> key) const;
    /// Takes effect at the key's next step; a timer that already reached its duration still finishes.
    void StopTime(engine::Ref<engine::Object> key);
    size_t runningCount() const { return currentTime.size(); }

protected:
    void Update() override;

private:
    struct Timer {
        engine::Ref<engine::Object> key;
        uint64_t serial = 0;
        float duration = 0.0f;
        float elapsed = 0.0f;
        int64_t steppedFrame = 0;
        std::function<void()> onFinish;
        std::function<void(float)> tick;
        bool ended = false;
    };
    struct Entry {
        TimeData data;
        /// The latest timer of the key; older ones find a different serial and end.
        uint64_t serial = 0;
    };

    /// False once the timer has ended.
    bool StepTimer(Timer& timer);

    std::unordered_map<engine::Ref<engine::Object>, Entry> currentTime;
    std::vector<std::unique_ptr<Timer>> timers;
    uint64_t lastSerial = 0;
};
