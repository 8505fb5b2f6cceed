#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

namespace engine {

/// Delayed calls by name: each names a registered method of its component and runs on
/// scaled time, checked once per frame after the Updates, in the first frame whose time
/// reaches it (so a delay of 0 set in an Update runs in that frame; one set by a delayed
/// call waits for the next). Due calls run in due order, ties in scheduling order; a
/// repeating call fires at most once per frame. Calls survive disabling and deactivation
/// and end with their component.
class DelayedCallSystem final : public WorldSystem {
public:
    /// False (with a warning) when the component's type has no method of that name.
    bool Schedule(Component& target, std::string_view method, float delay);
    /// Replaces a repeating call of the same name on the component.
    bool ScheduleRepeating(Component& target, std::string_view method, float firstDelay, float repeatEvery);
    void Cancel(const Component& target);
    void Cancel(const Component& target, std::string_view method);
    bool IsPending(const Component& target) const;
    bool IsPending(const Component& target, std::string_view method) const;
    size_t PendingCount() const { return pending; }

    void OnPhase(FramePhase phase, World& world) override;
    void OnComponentDestroyed(Component& c) override;
    void OnTeardown(World& world) override;

private:
    struct Call {
        Ref<Component> target;
        uint64_t key = 0;
        std::string method;
        double due = 0.0;
        double every = 0.0;
        bool repeating = false;
        bool dead = false;
    };

    bool Add(Component& target, std::string_view method, float delay, bool repeating, float every);
    void Kill(Call& call);
    template <class Match>
    void KillWhere(uint64_t key, Match match);

    std::vector<Call> calls;
    std::unordered_map<uint64_t, int> perTarget;
    size_t pending = 0;
    bool inPass = false;
};

}  // namespace engine
