/*
 * Reflects the base component's fields first, then the hook and its actions.
 */
#include "framework/services/QV_LifecycleHookedEvent.h"

void QV_LifecycleHookedEvent::Reflect(engine::Reflector& r) {
    engine::Component::Reflect(r);
    r.Field("hook", hook);
    r.Field("onHook", onHook);
}
