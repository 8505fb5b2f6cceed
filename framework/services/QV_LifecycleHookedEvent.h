/*
 * Lets a scene bind actions to one life-cycle step. Each engine callback passes its own step to
 * Fire, which invokes the actions only when that step equals the chosen hook.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/ActionList.h"
#include "engine/reflect/Reflector.h"

/// Invokes its scene-bound actions at the one life-cycle step its hook names.
class QV_LifecycleHookedEvent final : public engine::Component {
public:
    // The numbers are repeated in the reflection table below the class; a new or changed value
    // must be entered in both places.
    enum class Hook : int {
        WhenCreated = 0,
        WhenEnabled = 1,
        BeforeFirstFrame = 2,
        EveryFrame = 3,
        EveryPhysicsStep = 4,
        AfterEveryFrame = 5,
        WhenDisabled = 6,
        WhenDestroyed = 7,
    };

    Hook hook = Hook::WhenCreated;
    engine::ActionList onHook;

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override { Fire(Hook::WhenCreated); }
    void OnEnable() override { Fire(Hook::WhenEnabled); }
    void Start() override { Fire(Hook::BeforeFirstFrame); }
    void Update() override { Fire(Hook::EveryFrame); }
    void FixedUpdate() override { Fire(Hook::EveryPhysicsStep); }
    void LateUpdate() override { Fire(Hook::AfterEveryFrame); }
    void OnDisable() override { Fire(Hook::WhenDisabled); }
    void OnDestroy() override { Fire(Hook::WhenDestroyed); }

private:
    // The hook is compared at each step, so changing it at run time takes effect from the next
    // callback. A step already past, such as WhenCreated, does not fire retroactively.
    void Fire(Hook step) const {
        if (hook == step) onHook.Invoke();
    }
};

ENGINE_REFLECT_ENUM(QV_LifecycleHookedEvent::Hook, "QV_LifecycleHookedEvent.Hook", {0, "WhenCreated"},
                    {1, "WhenEnabled"}, {2, "BeforeFirstFrame"}, {3, "EveryFrame"}, {4, "EveryPhysicsStep"},
                    {5, "AfterEveryFrame"}, {6, "WhenDisabled"}, {7, "WhenDestroyed"});
