#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class Object;

/// Advances every tween of a world once per frame, after the routines, in the order they
/// were made. A tween made during a frame advances from the next one.
class TweenSystem final : public WorldSystem {
public:
    void Add(std::shared_ptr<detail::TweenCore> tween, const World& world);

    /// These act on the tweens outside sequences and return how many they touched.
    int Kill(std::string_view id, bool complete = false);
    /// A game object also stands for the tweens targeting its components.
    int Kill(const Object& target, bool complete = false);
    int KillAll(bool complete = false);
    int Play(std::string_view id);
    int Pause(std::string_view id);
    bool IsTweening(std::string_view id) const;
    bool IsTweening(const Object& target) const;
    /// Tweens and sequences still to finish, outside sequences.
    size_t ActiveCount() const;

    /// Seeds for shakes, so that a run is the same every time.
    uint32_t NextSeed();

    void OnPhase(FramePhase phase, World& world) override;
    void OnTeardown(World& world) override;

private:
    template <class Match, class Action>
    int ForEach(Match match, Action action) const;

    std::vector<std::shared_ptr<detail::TweenCore>> tweens;
    double lastScaled = 0.0;
    double lastUnscaled = 0.0;
    bool primed = false;
    int passDepth = 0;
    uint32_t seedState = 0x9E3779B9u;
};

}  // namespace engine
