/*
 * Keeps the clocks of named animations playing on numbered tracks and reports each play that ends.
 * On waking, the component registers for a call per frame and starts its initial animation. Each
 * call picks scaled or unscaled time, moves the tracks, collects the finished plays and only then
 * runs the handler. A track holds its own copy of name and duration, so editing the animation list
 * does not alter a play under way.
 */
#include "engine/render/UISkeletalAnimation.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/Time.h"

namespace engine {

void SkeletalAnimationInfo::Reflect(Reflector& r) {
    r.Field("name", name);
    r.Field("duration", duration);
}

void UISkeletalAnimation::Awake() {
    RenderSystem::Of(world()).AddAdvancing(*this, &UISkeletalAnimation::AdvanceFrame);
    if (!startingAnimation.empty()) SetAnimation(0, startingAnimation, startingLoop);
}

// The first match wins when names repeat. The pointer refers into animations and holds only until
// that list changes.
const SkeletalAnimationInfo* UISkeletalAnimation::Find(std::string_view animation) const {
    for (const SkeletalAnimationInfo& a : animations) {
        if (a.name == animation) return &a;
    }
    return nullptr;
}

bool UISkeletalAnimation::SetAnimation(int track, std::string_view animation, bool loop) {
    const SkeletalAnimationInfo* info = Find(animation);
    if (!info) {
        Log::Warning(Str("Skeletal animation on '", gameObject().name(), "': no animation named '", animation, "'"));
        return false;
    }
    if (track < 0) return false;
    // Tracks skipped over by the growth stay empty and count as playing nothing. Growing may move
    // the entries, which invalidates pointers from GetCurrent.
    if (static_cast<size_t>(track) >= tracks.size()) tracks.resize(static_cast<size_t>(track) + 1);
    TrackEntry& e = tracks[static_cast<size_t>(track)];
    e = {};
    // The name comes from the list, not from the argument, which may view the very entry that was
    // just reset.
    e.animation = info->name;
    e.duration = info->duration;
    e.loop = loop;
    return true;
}

// The entry is emptied, not erased, so the other tracks keep their numbers.
void UISkeletalAnimation::ClearTrack(int track) {
    if (track >= 0 && static_cast<size_t>(track) < tracks.size()) tracks[static_cast<size_t>(track)] = {};
}

const UISkeletalAnimation::TrackEntry* UISkeletalAnimation::GetCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks.size()) return nullptr;
    const TrackEntry& e = tracks[static_cast<size_t>(track)];
    return e.animation.empty() ? nullptr : &e;
}

bool UISkeletalAnimation::IsComplete(int track) const {
    const TrackEntry* e = GetCurrent(track);
    // For a looping track this stays true from the end of its first loop on.
    return !e || e->complete;
}

// The cast relies on Awake registering this function together with a component of this type.
void UISkeletalAnimation::AdvanceFrame(Component& c, const Time& t) {
    auto& s = static_cast<UISkeletalAnimation&>(c);
    s.Advance(s.unscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void UISkeletalAnimation::Advance(float dt) {
    float step = dt * timeScale;
    // A zero or negative time scale freezes the tracks; they never run backwards.
    if (step <= 0.0f) return;
    // A completion handler may start another animation; it is seen from the next frame.
    std::vector<std::pair<int, std::string>> finished;
    for (size_t i = 0; i < tracks.size(); ++i) {
        TrackEntry& e = tracks[i];
        // A looping track has complete set after its first loop, so the flag alone must not stop
        // it.
        if (e.animation.empty() || (e.complete && !e.loop)) continue;
        e.time += step;
        // Without a duration the play ends on its first advance, before the division below.
        if (e.duration <= 0.0f) {
            e.complete = true;
            finished.emplace_back(static_cast<int>(i), e.animation);
            continue;
        }
        // Time 1.2 with duration 0.5 gives floor(2.4) = 2 whole plays. The small addition counts a
        // play that rounding left just short of its end.
        int loops = static_cast<int>(std::floor(e.time / e.duration + 1e-5f));
        if (!e.loop) {
            if (loops >= 1) {
                e.time = e.duration;
                e.complete = true;
                finished.emplace_back(static_cast<int>(i), e.animation);
            }
        } else {
            // A looping track's time is not wrapped, so loops is the total since the start. One
            // long frame can pass several ends, and each is reported.
            while (e.completedLoops < loops) {
                ++e.completedLoops;
                e.complete = true;
                finished.emplace_back(static_cast<int>(i), e.animation);
            }
        }
    }
    if (!onComplete || finished.empty()) return;
    // The handler may destroy this component; call a copy.
    auto handler = onComplete;
    // Only local copies are used from here on, since the first call may already have destroyed the
    // component.
    for (const auto& [track, animation] : finished) handler(track, animation);
}

void UISkeletalAnimation::Reflect(Reflector& r) {
    r.Field("animations", animations);
    r.Field("startingAnimation", startingAnimation);
    r.Field("startingLoop", startingLoop);
    r.Field("timeScale", timeScale);
    r.Field("unscaledTime", unscaledTime);
}

}  // namespace engine
