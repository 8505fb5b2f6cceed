#pragma once

namespace engine {

class World;
class Component;
class GameObject;

/// The frame's engine phases that systems take part in, in the order they run.
enum class FramePhase {
    Input,            ///< after the main-thread queue is drained, before pending Starts
    FixedSimulation,  ///< inside each physics step, after the FixedUpdates
    DelayedCalls,     ///< after the Updates
    Routines,
    Tweens,
    Draw,             ///< after the LateUpdates
};

/// An engine service that runs in the frame (physics, delayed calls, routines, tweens,
/// input, preferences flushing, drawing). Systems of one phase run in the order added.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void OnPhase(FramePhase, World&) {}
    /// After deferred destroys and a pending scene load.
    virtual void OnFrameEnd(World&) {}
    /// Right before the component's memory goes; its Refs already read empty.
    virtual void OnComponentDestroyed(Component&) {}
    /// The object stopped being active in the hierarchy (also called for each descendant).
    virtual void OnObjectDeactivated(GameObject&) {}
    /// After the components got theirs.
    virtual void OnApplicationPause(World&, bool) {}
    virtual void OnApplicationFocus(World&, bool) {}
    virtual void OnApplicationQuit(World&) {}
    /// Teardown has begun: every object is about to be destroyed.
    virtual void OnTeardown(World&) {}
};

}  // namespace engine
