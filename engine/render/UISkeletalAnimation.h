#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Reflector.h"

namespace engine {

struct Time;

struct SkeletalAnimationInfo {
    std::string name;
    /// Seconds of one play at time scale 1.
    float duration = 1.0f;
    void Reflect(Reflector& r);
};

/// A 2D skeletal animation shown in the UI: named animations with durations played on
/// tracks, looping or once, at `timeScale`. The starting animation is set up when the
/// component wakes.
class UISkeletalAnimation : public Component {
public:
    struct TrackEntry {
        std::string animation;
        float duration = 0.0f;
        float time = 0.0f;
        bool loop = false;
        bool complete = false;
        int completedLoops = 0;
    };

    std::vector<SkeletalAnimationInfo> animations;
    std::string startingAnimation;
    bool startingLoop = false;
    float timeScale = 1.0f;
    bool unscaledTime = false;
    /// Called when a play of a track's animation ends (every loop, for a looping one).
    /// A handler that outlives its caller must capture Refs only.
    std::function<void(int track, const std::string& animation)> onComplete;

    /// Starts the animation on the track from its beginning; false with a warning when
    /// there is no animation of that name.
    bool SetAnimation(int track, std::string_view animation, bool loop);
    bool HasAnimation(std::string_view animation) const { return Find(animation) != nullptr; }
    void ClearTrack(int track);
    void ClearTracks() { tracks.clear(); }
    /// nullptr when the track plays nothing. Do not keep it past the call.
    const TrackEntry* GetCurrent(int track) const;
    /// A track that plays nothing counts as complete.
    bool IsComplete(int track) const;

    static void AdvanceFrame(Component& c, const Time& t);
    void Advance(float dt);
    void Reflect(Reflector& r) override;

protected:
    void Awake() override;

private:
    const SkeletalAnimationInfo* Find(std::string_view animation) const;

    std::vector<TrackEntry> tracks;
};

}  // namespace engine
