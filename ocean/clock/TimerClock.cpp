/*
 * Counts a wait down in seconds and can carry it over as a stamp in the preferences store. The
 * load methods turn a stamp and the time from InternetTimeManager into currentTime, StartTimer or
 * a load-and-start method sets startTick, and Update then takes the frame time off currentTime and
 * formats the rest. Loading by itself does not start the clock. An end stamp gives the time left
 * as stamp less now; a start stamp gives it as _duration less the time since the stamp.
 */
#include "ocean/clock/TimerClock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/Preferences.h"
#include "ocean/clock/InternetTimeManager.h"

namespace ocean {
namespace {

// A missing store is logged here and handed on as null; ReadStamp then reports no stamp and
// WriteStamp drops the write.
engine::Preferences* Store(const std::string& key) {
    engine::Preferences* store = engine::Preferences::Current();
    if (!store) engine::Log::Error("TimerClock: no preferences store for \"" + key + "\"");
    return store;
}

std::optional<UtcTime> ReadStamp(const std::string& key) {
    engine::Preferences* store = Store(key);
    if (!store) return std::nullopt;
    std::string text = store->GetString(key);
    if (text.empty()) return std::nullopt;
    std::optional<UtcTime> stamp = ParseStamp(text);
    if (!stamp)
        engine::Log::Warning("TimerClock: the stamp \"" + text + "\" under \"" + key +
                             "\" does not parse; it counts as missing");
    return stamp;
}

void WriteStamp(const std::string& key, UtcTime time) {
    if (engine::Preferences* store = Store(key)) store->SetString(key, FormatStamp(time));
}

double SecondsBetween(UtcTime from, UtcTime to) { return std::chrono::duration<double>(to - from).count(); }

// Pads on the left and never cuts: 5 gives "05", 120 stays "120".
std::string TwoDigits(int64_t value) {
    std::string text = std::to_string(value);
    if (text.size() < 2) text.insert(0, 2 - text.size(), '0');
    return text;
}

/// The time left as the count-down shows it; every field at least two digits wide, a
/// longer leading field in full.
std::string FormatTimeLeft(double seconds, bool inHours, bool inDays) {
    // Far beyond any wait; keeps the conversion to whole seconds defined.
    constexpr double Longest = 1e15;
    // The comparison is also false for NaN, so NaN and negative times both show as zero. Fractions
    // are cut off: 59.9 shows as "00:59".
    const int64_t total = seconds >= 0.0 ? static_cast<int64_t>(std::min(seconds, Longest)) : 0;
    const int64_t minute = 60, hour = 60 * minute, day = 24 * hour;
    const std::string secs = TwoDigits(total % minute);
    // With inDays, 90061 seconds give "01:01:01:01".
    if (inDays && total >= day) {
        return TwoDigits(total / day) + ":" + TwoDigits(total % day / hour) + ":" + TwoDigits(total % hour / minute) +
               ":" + secs;
    }
    // With inHours, 3725 seconds give "01:02:05"; with neither flag they give "62:05", since the
    // minutes then take in the hours.
    if (inHours && total >= hour) return TwoDigits(total / hour) + ":" + TwoDigits(total % hour / minute) + ":" + secs;
    return TwoDigits(total / minute) + ":" + secs;
}

}  // namespace

TimerClock::TimerClock(std::string guid) : myGUID(std::move(guid)) {}

// An existing stamp is kept, so a wait already begun goes on. currentTime stays 0 until a load
// method works it out.
TimerClock::TimerClock(std::string guid, float duration) : myGUID(std::move(guid)), _duration(duration) {
    if (!ReadStamp(myGUID)) SaveTimeNow();
}

// Runs on from currentTime as it stands; when that is 0, the next Update finishes the clock.
void TimerClock::StartTimer() { startTick = true; }

void TimerClock::StartTimer(float duration) {
    currentTime = duration;
    startTick = true;
}

// Drops the time left without calling onFinish. SaveCurrentTime stores nothing for a stopped
// clock, so save before stopping.
void TimerClock::StopTimer() {
    startTick = false;
    currentTime = 0.0f;
}

float TimerClock::GetCurrentPercentage() const {
    if (_duration == 0.0f) return 0.0f;
    // A negative time left counts as 0, which keeps the result from passing 1. With _duration 60
    // and 15 seconds left it is 0.75.
    return 1.0f - std::max(currentTime, 0.0f) / _duration;
}

std::string TimerClock::Update(bool inHours, bool inDays) {
    if (!startTick) return {};
    engine::World* world = engine::World::Current();
    currentTime -= world ? world->time().deltaTime : 0.0f;
    if (currentTime <= 0.0f) {
        startTick = false;
        if (onFinish) onFinish();
        currentTime = 0.0f;
    }
    return FormatTimeLeft(currentTime, inHours, inDays);
}

void TimerClock::SaveCurrentTime(const std::string& guid) {
    if (!startTick) return;
    using namespace std::chrono;
    WriteStamp(guid, InternetTimeManager::CurrentTime() +
                         duration_cast<system_clock::duration>(duration<double>(currentTime)));
}

void TimerClock::LoadCurrentTime(const std::string& guid) {
    if (std::optional<UtcTime> end = ReadStamp(guid)) {
        currentTime = static_cast<float>(SecondsBetween(InternetTimeManager::CurrentTime(), *end));
    }
}

// Overwrites currentTime as a side effect; without a stamp the answer rests on the value it
// already held.
bool TimerClock::NotFinishedYet(const std::string& guid) {
    LoadCurrentTime(guid);
    return currentTime > 0.0f;
}

void TimerClock::StartTimerIsNotFinished() {
    LoadCurrentTime(myGUID);
    if (currentTime > 0.0f) {
        LoadCurrentTime(myGUID);
        startTick = true;
    }
}

void TimerClock::SaveTimeNow() { WriteStamp(myGUID, InternetTimeManager::CurrentTime()); }

std::optional<double> TimerClock::SecondsSinceStart() {
    std::optional<UtcTime> start = ReadStamp(myGUID);
    if (!start) return std::nullopt;
    UtcTime now = InternetTimeManager::CurrentTime();
    double elapsed = SecondsBetween(*start, now);
    // Rewriting the stamp makes the wait start over in full, rather than last longer than
    // _duration.
    if (elapsed < 0.0) {
        engine::Log::Warning("TimerClock: the stamp under \"" + myGUID +
                             "\" lies in the future; it starts again from now");
        WriteStamp(myGUID, now);
        return 0.0;
    }
    return elapsed;
}

void TimerClock::LoadAndCalculateCurrentTime() {
    // With _duration 60, a stamp 45 seconds old leaves 15, and one 90 seconds old leaves -30,
    // which the callers below take as over.
    if (std::optional<double> elapsed = SecondsSinceStart()) currentTime = static_cast<float>(_duration - *elapsed);
}

void TimerClock::LoadCurrentTimeAndStart() {
    LoadAndCalculateCurrentTime();
    if (currentTime > 0.0f) {
        LoadAndCalculateCurrentTime();
        startTick = true;
    }
}

bool TimerClock::IsTimeActive() {
    LoadAndCalculateCurrentTime();
    return currentTime > 0.0f;
}

float TimerClock::GetTimeElapsed() { return static_cast<float>(SecondsSinceStart().value_or(0.0)); }

}  // namespace ocean
