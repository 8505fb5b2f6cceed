#pragma once

#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

class Template;

/// A deep copy of a live object and its children, under parent (nullptr: a root of the active
/// scene), with the original's local pose. Fields are copied through the types' field lists;
/// references into the copied tree point to the copies, references outside keep their targets.
/// Awake and OnEnable of the copy run inside the call (after the whole copy exists), Start never.
/// Components of unregistered types are left out, with an error in the log.
GameObject* Instantiate(GameObject& original, GameObject* parent = nullptr);

/// A new tree from a template, under parent (nullptr: a root of the current world's active
/// scene), its asset references resolved in that world's AssetRegistry. Nullptr (and logged)
/// when the template cannot be built.
GameObject* Instantiate(const Template& source, GameObject* parent = nullptr);

/// The copy of a component: its object is copied as above and the matching component returned.
Component* InstantiateComponent(Component& original, GameObject* parent = nullptr);

template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(T& original, GameObject* parent = nullptr) {
    return dynamic_cast<T*>(InstantiateComponent(original, parent));
}

}  // namespace engine
