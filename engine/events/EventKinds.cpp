/*
 * Fills the global type registry with the built-in value kinds; "Int", for example, yields
 * "engine.IntEventChannel". Void gets two types, the others seven each.
 */
#include "engine/events/EventKinds.h"

namespace engine {

void RegisterEventTypes() {
    RegisterValueKind<Void>("Void");
    RegisterValueKind<bool>("Bool");
    RegisterValueKind<int>("Int");
    RegisterValueKind<float>("Float");
    RegisterValueKind<std::string>("String");
    RegisterValueKind<Ref<GameObject>>("GameObject");
    RegisterValueKind<Vector2>("Vector2");
    RegisterValueKind<Vector3>("Vector3");
}

}  // namespace engine
