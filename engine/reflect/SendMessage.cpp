/*
 * Calls a no-argument method by name on the object's components and returns how many calls were
 * made, working from a copied list of references so that a call can change the component list
 * mid-loop.
 */
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

int GameObject::SendMessage(std::string_view method) {
    int called = 0;
    std::vector<Ref<Component>> targets;
    for (auto& c : components) targets.emplace_back(c.get());
    for (auto& r : targets) {
        Component* c = r.Get();
        if (!c) continue;
        const MethodInfo* m = TypeRegistry::Global().FindMethod(*c, method);
        if (!m || m->argKind != MethodArgKind::None) continue;
        m->invoke(*c, {});
        ++called;
    }
    return called;
}

}  // namespace engine
