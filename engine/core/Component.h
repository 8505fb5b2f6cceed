#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
class Routine;
class RoutineHandle;

/// Base of every scene component. The World calls the hooks; game code calls verbs
/// (SetEnabled, SetActive, Destroy), never hooks.
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    World& world() const;
    const std::string& name() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabledSelf; }
    void SetEnabled(bool value);
    /// Enabled, on an object active in the hierarchy, with OnEnable delivered.
    bool isActiveAndEnabled() const { return enableSignalled; }

    template <class T>
    T* GetComponent() const;

    // Delayed calls by name on scaled time; they survive disabling and die with the component.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float firstDelay, float repeatEvery);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;

    // Routines end when the object is deactivated or destroyed, or by an explicit stop.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class World;
    friend class ComponentDispatch;

    GameObject* owner = nullptr;
    uint32_t dispatchSlot = UINT32_MAX;
    bool enabledSelf = true;
    bool awoken = false;
    bool enableSignalled = false;
    bool started = false;
    bool startQueued = false;
    bool pendingDestroy = false;
    // Its destruction has begun; a second destroy from one of its hooks is a no-op.
    bool destroying = false;
};

/// Calls a component's hooks for engine systems (physics delivers triggers through it),
/// catching and logging anything thrown.
class ComponentDispatch {
public:
    static void TriggerEnter(Component& c, Collider& other);
    static void TriggerStay(Component& c, Collider& other);
    static void TriggerExit(Component& c, Collider& other);
};

}  // namespace engine

#include "engine/core/GameObject.h"

template <class T>
T* engine::Component::GetComponent() const {
    return owner->GetComponent<T>();
}
