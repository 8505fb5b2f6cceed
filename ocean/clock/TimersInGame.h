#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/services/Singleton.h"
#include "ocean/clock/TimerClock.h"

namespace ocean {

/// Named count-downs for code that shares them, kept for the life of the scene.
class TimersInGame final : public Singleton<TimersInGame> {
public:
    std::vector<std::shared_ptr<TimerClock>>& timerClocks() { return _timerClocks; }

    /// A clock with the key and duration (which stores a start stamp when the key has none),
    /// appended even when a clock with that key exists.
    void AddNewClock(const std::string& guid, float duration);
    /// The first clock whose key is guid, or nothing.
    std::shared_ptr<TimerClock> GetTimer(std::string_view guid) const;

private:
    std::vector<std::shared_ptr<TimerClock>> _timerClocks;
};

}  // namespace ocean
