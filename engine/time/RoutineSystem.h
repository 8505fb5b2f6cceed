#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/time/Routine.h"

namespace engine {

namespace detail {

/// One started routine: the outermost coroutine frame, its component and its armed wait.
class RoutineTask {
public:
    Routine routine;
    Ref<Component> owner;
    uint64_t ownerKey = 0;
    RoutineWait wait = RoutineWait::None;
    double until = 0.0;
    int64_t afterFrame = 0;
    uint64_t afterStep = 0;
    std::function<bool()> predicate;
    std::weak_ptr<RoutineTask> other;
    bool running = false;
    bool ended = false;
};

}  // namespace detail

/// Runs every routine of a world: resumes them in the routine phase (and the physics
/// phase for NextPhysicsStep), in the order they were started, and ends them when their
/// object is deactivated or destroyed.
class RoutineSystem final : public WorldSystem {
public:
    RoutineSystem() = default;
    ~RoutineSystem() override;

    /// Runs the first segment inside the call. An object that is not active in the
    /// hierarchy starts nothing (a warning names it).
    RoutineHandle Start(Component& owner, Routine routine);
    /// Only routines that `owner` runs; a routine stopping itself ends at its next suspension.
    void Stop(Component& owner, const RoutineHandle& handle);
    void StopAll(Component& owner);
    /// Routines that have not ended.
    size_t RunningCount() const { return running; }

    void OnPhase(FramePhase phase, World& world) override;
    void OnComponentDestroyed(Component& c) override;
    void OnObjectDeactivated(GameObject& go) override;
    void OnTeardown(World& world) override;

private:
    using TaskPtr = std::shared_ptr<detail::RoutineTask>;

    void Step(TaskPtr task, const World& world);
    void Arm(detail::RoutineTask& task, const World& world);
    bool IsReady(detail::RoutineTask& task, const World& world);
    void End(detail::RoutineTask& task);
    void EndAllOf(uint64_t ownerKey);
    void Compact();

    std::vector<TaskPtr> tasks;
    std::unordered_map<uint64_t, std::vector<TaskPtr>> byOwner;
    size_t running = 0;
    size_t endedSinceCompact = 0;
    uint64_t physicsSteps = 0;
    int passDepth = 0;
};

}  // namespace engine
