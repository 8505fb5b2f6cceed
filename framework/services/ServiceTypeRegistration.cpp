/*
 * Enters the service and timing components in the global type registry, each under a string name
 * equal to its class name without the namespace. A new component of this group needs its own line
 * here to be registered with them.
 */
#include "framework/services/ServiceTypeRegistration.h"

#include "engine/reflect/TypeRegistry.h"
#include "framework/services/Invoker.h"
#include "framework/services/QV_LifecycleHookedEvent.h"
#include "framework/services/QV_RegisterToInstanceLocator.h"
#include "framework/services/TimerHandler.h"

namespace Quorvel::Utility {

void RegisterServiceTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Global();
    r.Register<TimerHandler>("TimerHandler");
    r.Register<Invoker>("Invoker");
    r.Register<QV_RegisterToInstanceLocator>("QV_RegisterToInstanceLocator");
    r.Register<QV_LifecycleHookedEvent>("QV_LifecycleHookedEvent");
}

}  // namespace Quorvel::Utility
