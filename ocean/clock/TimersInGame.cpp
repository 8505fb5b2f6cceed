/*
 * Appends shared clocks to a list and finds them by a linear search on myGUID, so the earliest of
 * several duplicates wins.
 */
#include "ocean/clock/TimersInGame.h"

namespace ocean {

void TimersInGame::AddNewClock(const std::string& guid, float duration) {
    _timerClocks.push_back(std::make_shared<TimerClock>(guid, duration));
}

std::shared_ptr<TimerClock> TimersInGame::GetTimer(std::string_view guid) const {
    for (const auto& clock : _timerClocks) {
        if (clock->myGUID == guid) return clock;
    }
    return nullptr;
}

}  // namespace ocean
