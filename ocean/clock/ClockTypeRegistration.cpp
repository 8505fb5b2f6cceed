/*
 * Puts the two clock types into the global type registry, under names that carry the namespace as
 * a prefix.
 */
#include "ocean/clock/ClockTypeRegistration.h"

#include "engine/reflect/TypeRegistry.h"
#include "ocean/clock/InternetTimeManager.h"
#include "ocean/clock/TimersInGame.h"

namespace ocean {

void RegisterClockTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Global();
    r.Register<InternetTimeManager>("ocean.InternetTimeManager");
    r.Register<TimersInGame>("ocean.TimersInGame");
}

}  // namespace ocean
