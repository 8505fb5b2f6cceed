#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ocean/clock/Stamp.h"

namespace ocean {

/// A count-down stepped by its owner every frame, shown as text, that can save and restore
/// itself as a stamp in the preferences store against the game clock. Two kinds of stamp:
/// a start stamp (when the wait began; the key is myGUID) and an end stamp (when it will be
/// over; the key is passed in). A stamp that does not parse counts as missing, with a warning.
class TimerClock {
public:
    /// Called once when a running count-down reaches zero in Update.
    std::function<void()> onFinish;
    /// Seconds left; negative after a load when the saved time has passed.
    float currentTime = 0.0f;
    bool startTick = false;
    /// The key of the start stamp.
    std::string myGUID;
    /// The full length, for clocks that count from a start stamp.
    float _duration = 0.0f;

    TimerClock() = default;
    explicit TimerClock(std::string guid);
    /// Stores a start stamp of now at once when the key has none.
    TimerClock(std::string guid, float duration);

    void StartTimer();
    void StartTimer(float duration);
    void StopTimer();
    float GetCurrentTime() const { return currentTime; }
    void SetCurrentTime(float _timer) { currentTime = _timer; }
    /// 0 at the start, 1 when done; 0 for a clock without a duration.
    float GetCurrentPercentage() const;
    /// Steps a running clock by the frame's scaled time and returns the time left as
    /// "mm:ss", "hh:mm:ss" (inHours, an hour or more) or "dd:hh:mm:ss" (inDays, a day or
    /// more); the empty text when the clock is not running.
    std::string Update(bool inHours, bool inDays);

    // End stamps.
    /// Only while running: stores now + currentTime under guid.
    void SaveCurrentTime(const std::string& guid);
    /// currentTime becomes the stamp less now, when there is a stamp.
    void LoadCurrentTime(const std::string& guid);
    bool NotFinishedYet(const std::string& guid);
    void StartTimerIsNotFinished();

    // Start stamps, under myGUID.
    void SaveTimeNow();
    /// currentTime becomes _duration less the time since the stamp, when there is a stamp.
    void LoadAndCalculateCurrentTime();
    void LoadCurrentTimeAndStart();
    bool IsTimeActive();
    /// Seconds since the start stamp, 0 without one. A stamp in the future (the device clock
    /// was set back, or ran ahead of the network time) counts as 0 and is rewritten as now.
    float GetTimeElapsed();

private:
    std::optional<double> SecondsSinceStart();
};

}  // namespace ocean
