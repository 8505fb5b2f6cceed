/*
 * Keeps the object tree consistent: who owns whom, which objects are active in the hierarchy and
 * which components they hold. An object is owned by exactly one list, its parent's children or its
 * scene's roots, and moves between them by unique_ptr. SetActive and SetParent share one sequence:
 * change the tree or flag, refresh isActiveInHierarchy for the whole subtree, ask the World to
 * sync, then notify it of each object that went inactive. AttachComponent hands new components to
 * the World in a similar way.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

GameObject::~GameObject() = default;

void GameObject::SetLayer(int value) {
    // A value out of range is logged and the previous layer stays.
    if (value < 0 || value > 31) {
        Log::Error(Str("Layer ", value, " of '", objectName, "' is outside 0 to 31"));
        return;
    }
    objectLayer = value;
}

namespace {
// Recomputes the cached flag from the top down: an object is active only if its parent is and its
// own activeSelf is set. Objects that go from active to inactive are collected, parents before
// their children. One whose own flag was already off under an active parent stays inactive and is
// not collected. The setter is passed in because this free function cannot reach the private flag.
void RefreshHierarchyFlags(GameObject& go, bool parentActive, std::vector<GameObject*>& deactivated,
                           const std::function<void(GameObject&, bool)>& set) {
    bool now = parentActive && go.activeSelf();
    if (go.activeInHierarchy() && !now) deactivated.push_back(&go);
    set(go, now);
    for (size_t i = 0; i < go.childCount(); ++i) RefreshHierarchyFlags(go.child(i), now, deactivated, set);
}
}  // namespace

void GameObject::SetActive(bool value) {
    // One awaiting its destroy may still be hidden at once, not woken again.
    if (isActiveSelf == value || destroying || (pendingDestroy && value)) return;
    isActiveSelf = value;
    std::vector<GameObject*> deactivated;
    // A root has no parent to switch it off, so it counts as having an active one.
    bool parentActive = parentObject ? parentObject->isActiveInHierarchy : true;
    RefreshHierarchyFlags(*this, parentActive, deactivated,
                          [](GameObject& g, bool v) { g.isActiveInHierarchy = v; });
    // Held as Refs across RequestSync, since an object may be gone by the time its turn comes;
    // those that no longer resolve are skipped.
    std::vector<Ref<GameObject>> gone(deactivated.begin(), deactivated.end());
    Ref<GameObject> self(this);
    ownerWorld->RequestSync(*this);
    for (auto& r : gone) {
        if (GameObject* g = r.Get()) {
            ownerWorld->NotifyObjectDeactivated(*g);
        }
    }
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parentObject || pendingDestroy) return;
    // IsDescendantOf does not count the object itself, hence the separate test. Without both, the
    // object could end up inside its own subtree, in a cycle that no root owns.
    if (newParent && (newParent == this || newParent->IsDescendantOf(*this))) {
        Log::Error(Str("Cannot parent '", objectName, "' under its own descendant"));
        return;
    }
    // The world pose depends on the parent chain, so it has to be read before parentObject
    // changes.
    Vector3 worldPos = transformComponent->position();
    Quaternion worldRot = transformComponent->rotation();
    Vector3 worldScale = transformComponent->lossyScale();

    auto& oldSiblings = parentObject ? parentObject->children : ownerScene->roots;
    auto it = std::find_if(oldSiblings.begin(), oldSiblings.end(), [&](auto& p) { return p.get() == this; });
    if (it == oldSiblings.end()) return;
    // Ownership is taken out before the erase; erasing the slot while it still held the pointer
    // would delete this object in the middle of the call.
    std::unique_ptr<GameObject> owned = std::move(*it);
    oldSiblings.erase(it);

    Scene* targetScene = newParent ? newParent->ownerScene : (ownerScene ? ownerScene : &ownerWorld->activeScene());
    parentObject = newParent;
    // The whole subtree takes the new scene, because each object stores its own scene pointer. It
    // is a std::function so that the lambda can call itself by name.
    std::function<void(GameObject&)> setScene = [&](GameObject& g) {
        g.ownerScene = targetScene;
        for (auto& c : g.children) setScene(*c);
    };
    setScene(*this);
    if (newParent) {
        // The object joins at the end of its new siblings, whatever its index was before.
        newParent->children.push_back(std::move(owned));
    } else {
        targetScene->roots.push_back(std::move(owned));
    }

    if (worldPositionStays) {
        transformComponent->SetPosition(worldPos);
        transformComponent->SetRotation(worldRot);
        Vector3 parentScale = newParent ? newParent->transformComponent->lossyScale() : Vector3::one();
        // Local scale is world scale divided by the parent's, per axis: world 3 under a parent of
        // 2 gives 1.5. An axis where the parent's scale is zero keeps the world value instead of
        // dividing by zero.
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
        transformComponent->SetLocalScale(
            {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y), safeDiv(worldScale.z, parentScale.z)});
    }

    std::vector<GameObject*> deactivated;
    bool parentActive = parentObject ? parentObject->isActiveInHierarchy : true;
    RefreshHierarchyFlags(*this, parentActive, deactivated,
                          [](GameObject& g, bool v) { g.isActiveInHierarchy = v; });
    std::vector<Ref<GameObject>> gone(deactivated.begin(), deactivated.end());
    ownerWorld->RequestSync(*this);
    for (auto& r : gone) {
        if (GameObject* g = r.Get()) {
            ownerWorld->NotifyObjectDeactivated(*g);
        }
    }
}

int GameObject::GetSiblingIndex() const {
    const auto& siblings = parentObject ? parentObject->children : ownerScene->roots;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& siblings = parentObject ? parentObject->children : ownerScene->roots;
    int current = GetSiblingIndex();
    // Also keeps an empty list away from the clamp, whose upper bound would be -1, below its lower
    // one.
    if (current < 0) return;
    index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (index == current) return;
    std::unique_ptr<GameObject> owned = std::move(siblings[current]);
    siblings.erase(siblings.begin() + current);
    // The index is the final position, counted after the removal: in A, B, C, D, moving A to 2
    // leaves B, C, D and then gives B, C, A, D.
    siblings.insert(siblings.begin() + index, std::move(owned));
}

bool GameObject::IsDescendantOf(const GameObject& ancestor) const {
    for (const GameObject* p = parentObject; p; p = p->parentObject) {
        if (p == &ancestor) return true;
    }
    return false;
}

// Walks one name per step and takes the first living child that matches, without backtracking: if
// two children are called A and only the second has a B, "A/B" finds nothing. An empty path
// returns this object, and a trailing slash is ignored.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& c : current->children) {
            if (c->objectName == part && c->IsAlive()) {
                next = c.get();
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const {
    std::string path = objectName;
    for (const GameObject* p = parentObject; p; p = p->parentObject) path = p->objectName + "/" + path;
    return path;
}

// The component must not be null. The returned reference stays valid when the list grows, because
// the list holds pointers and the component itself does not move.
Component& GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref.owner = this;
    if (!IsAlive() || destroying) {
        // The caller kept a pointer past a destroy: the component goes with the object's
        // memory and is never woken or called.
        Log::Error(Str("AddComponent on '", objectName, "', which is destroyed; the component is never run"));
        components.push_back(std::move(component));
        return ref;
    }
    // Stored and registered before any sync, so that GetComponent already finds it from its own
    // Awake. On an inactive object it stops here, registered but not woken.
    components.push_back(std::move(component));
    ownerWorld->RegisterComponent(ref);
    if (isActiveInHierarchy && !pendingDestroy) {
        // Only the newcomer: a component added inside another's Awake wakes before that
        // one's OnEnable, as it would if it had been there from the start.
        if (ownerWorld->constructionDepth > 0) {
            ownerWorld->RequestSync(*this);
        } else {
            ownerWorld->SyncComponent(ref);
        }
    }
    return ref;
}

}  // namespace engine
