#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class Transform;
class World;
class Scene;

class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return objectName; }
    void SetName(std::string value) { objectName = std::move(value); }
    const std::string& tag() const { return objectTag; }
    void SetTag(std::string value) { objectTag = std::move(value); }
    bool CompareTag(std::string_view t) const { return objectTag == t; }
    int layer() const { return objectLayer; }
    void SetLayer(int value);

    bool activeSelf() const { return isActiveSelf; }
    bool activeInHierarchy() const { return isActiveInHierarchy; }
    void SetActive(bool value);

    Transform& transform() const { return *transformComponent; }
    World& world() const { return *ownerWorld; }
    /// The scene it belongs to, or the persistent scene for objects kept across loads.
    Scene& scene() const { return *ownerScene; }
    GameObject* parent() const { return parentObject; }
    size_t childCount() const { return children.size(); }
    GameObject& child(size_t index) const { return *children[index]; }
    /// Reparents under newParent (nullptr: a root of its scene). With worldPositionStays the
    /// world pose is kept, else the local values are.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsDescendantOf(const GameObject& ancestor) const;
    /// "A/B/C" below this object.
    GameObject* FindChild(std::string_view path) const;
    /// Slash-separated names from the scene root.
    std::string Path() const;
    /// Destroyed, or waiting for the end of the frame to be destroyed.
    bool IsPendingDestroy() const { return pendingDestroy; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        auto component = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
        T& ref = *component;
        AttachComponent(std::move(component));
        return ref;
    }
    /// Takes ownership; Awake and OnEnable run inside the call when the object is active.
    Component& AttachComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    size_t componentCount() const { return components.size(); }
    Component& componentAt(size_t index) const { return *components[index]; }

    /// Calls every component of this object that registered a method of that name.
    /// Returns how many were called.
    int SendMessage(std::string_view method);

private:
    friend class World;
    friend class Transform;
    friend class Component;
    GameObject() = default;

    template <class T, class F>
    static bool VisitChildrenFirst(const GameObject& go, bool includeInactive, F&& f);

    std::string objectName;
    std::string objectTag = "Untagged";
    int objectLayer = 0;
    bool isActiveSelf = true;
    bool isActiveInHierarchy = false;
    bool pendingDestroy = false;
    // Its destruction (or an ancestor's) has begun: its lists hold still until it ends.
    bool destroying = false;
    World* ownerWorld = nullptr;
    Scene* ownerScene = nullptr;
    GameObject* parentObject = nullptr;
    Transform* transformComponent = nullptr;
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Component>> components;
};

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsAlive()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsAlive()) out.push_back(t);
    }
    return out;
}

template <class T, class F>
bool GameObject::VisitChildrenFirst(const GameObject& go, bool includeInactive, F&& f) {
    if (!includeInactive && !go.isActiveInHierarchy) return false;
    for (const auto& c : go.components) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsAlive()) {
            if (f(t)) return true;
        }
    }
    for (const auto& child : go.children) {
        if (VisitChildrenFirst<T>(*child, includeInactive, f)) return true;
    }
    return false;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitChildrenFirst<T>(*this, includeInactive, [&](T* t) {
        found = t;
        return true;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    VisitChildrenFirst<T>(*this, includeInactive, [&](T* t) {
        out.push_back(t);
        return false;
    });
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* go = this; go; go = go->parentObject) {
        if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
}

}  // namespace engine
