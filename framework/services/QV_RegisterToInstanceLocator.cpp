/*
 * Adds the target component to the instance locator on enable and removes that type's entry on
 * disable. The type is remembered in between, and an empty one means there is nothing to undo.
 */
#include "framework/services/QV_RegisterToInstanceLocator.h"

#include "engine/reflect/Reflector.h"
#include "framework/services/QV_InstanceLocator.h"

void QV_RegisterToInstanceLocator::Reflect(engine::Reflector& r) {
    engine::Component::Reflect(r);
    r.Field("component", component);
}

void QV_RegisterToInstanceLocator::OnEnable() {
    engine::Component* target = component.Get();
    if (!target) return;
    // Dereferencing gives the dynamic type, so the entry is under the most derived class and a
    // lookup by a base class misses it.
    registeredType = std::type_index(typeid(*target));
    Quorvel::Utility::QV_InstanceLocator::Register(*registeredType, target);
}

void QV_RegisterToInstanceLocator::OnDisable() {
    if (!registeredType) return;
    Quorvel::Utility::QV_InstanceLocator::Unregister(*registeredType);
    registeredType.reset();
}
