/*
 * Runs keyed count-downs by keeping two records in step: `timers` owns the running timers, and
 * `currentTime` holds the public progress and the serial of the newest timer for each key.
 * StartTimer writes the entry and takes the first step itself; Update takes one step per frame
 * after that. Starting a key again only overwrites its entry, and the older timer finds the
 * foreign serial at its next step and ends. Ended timers stay in the list until the sweep at the
 * end of Update.
 */
#include "framework/services/TimerHandler.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

// Returns false when the call threw, after logging it, so one bad callback cannot break the loop
// over the other timers.
template <class F>
bool GuardedCallback(F&& call) {
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(engine::Str("Exception in a TimerHandler callback: ", e.what()));
    } catch (...) {
        engine::Log::Error("Exception in a TimerHandler callback");
    }
    return false;
}

}  // namespace

void TimerHandler::StartTimer(std::function<void()> onFinish, float time, engine::Ref<engine::Object> key,
                              std::function<void(float)> tick) {
    if (!key.Get()) {
        engine::Log::Warning("TimerHandler: a timer needs a live key; nothing was started");
        return;
    }
    auto timer = std::make_unique<Timer>();
    timer->key = key;
    timer->serial = ++lastSerial;
    timer->duration = time;
    timer->onFinish = std::move(onFinish);
    timer->tick = std::move(tick);
    timer->steppedFrame = world().time().frameCount;
    currentTime[key] = Entry{TimeData{}, timer->serial};
    // A timer that finishes in its first step never enters the list; the local pointer frees it
    // here.
    if (StepTimer(*timer)) timers.push_back(std::move(timer));
}

std::optional<TimeData> TimerHandler::GetCurrentTime(engine::Ref<engine::Object> key) const {
    auto it = currentTime.find(key);
    if (it == currentTime.end() || !key.Get()) return std::nullopt;
    return it->second.data;
}

void TimerHandler::StopTime(engine::Ref<engine::Object> key) {
    auto it = currentTime.find(key);
    if (it != currentTime.end()) it->second.data.stop = true;
}

// The order of checks matters: a dead key or a replaced serial ends without a callback, and the
// duration is tested before the stop flag. The finish comes one step after the duration is
// reached: with a duration of 1 and steps of 0.5, the ticks get 0.5 and 1, and the third step
// calls onFinish.
bool TimerHandler::StepTimer(Timer& timer) {
    auto it = currentTime.find(timer.key);
    const bool isLatest = it != currentTime.end() && it->second.serial == timer.serial;
    if (!timer.key.Get()) {
        if (isLatest) currentTime.erase(it);
        timer.ended = true;
        return false;
    }
    if (!isLatest) {
        timer.ended = true;
        return false;
    }
    if (timer.elapsed >= timer.duration) {
        // The entry goes before the callback runs, so onFinish may start a new timer on the same
        // key without having its entry erased afterwards.
        currentTime.erase(it);
        timer.ended = true;
        if (timer.onFinish) GuardedCallback([&] { timer.onFinish(); });
        return false;
    }
    if (it->second.data.stop) {
        currentTime.erase(it);
        timer.ended = true;
        return false;
    }
    timer.elapsed += world().time().deltaTime;
    // The duration is above zero here, because elapsed starts at 0 and a duration of 0 or less has
    // already finished above.
    const float fraction = timer.elapsed / timer.duration;
    it->second.data.currentTime = timer.elapsed;
    it->second.data.currentPercentage = fraction;
    if (timer.tick && !GuardedCallback([&] { timer.tick(fraction); })) {
        // A failing tick ends its timer, as a failing routine would.
        auto again = currentTime.find(timer.key);
        if (again != currentTime.end() && again->second.serial == timer.serial) currentTime.erase(again);
        timer.ended = true;
        return false;
    }
    return true;
}

void TimerHandler::Update() {
    const int64_t frame = world().time().frameCount;
    // Callbacks may start timers; those join the list and were stepped at their start.
    const size_t count = timers.size();
    for (size_t i = 0; i < count; ++i) {
        // The reference stays valid when a callback grows the vector, since the vector holds
        // pointers and nothing is removed until the loop is over.
        Timer& timer = *timers[i];
        if (timer.ended || timer.steppedFrame == frame) continue;
        timer.steppedFrame = frame;
        StepTimer(timer);
    }
    std::erase_if(timers, [](const std::unique_ptr<Timer>& t) { return t->ended; });
}
