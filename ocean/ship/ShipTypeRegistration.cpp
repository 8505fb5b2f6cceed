/*
 * Enters the ship's manager and movement types in the global type registry, under keys that carry
 * the namespace.
 */
#include "ocean/ship/ShipTypeRegistration.h"

#include "engine/reflect/TypeRegistry.h"
#include "ocean/ship/ShipManager.h"
#include "ocean/ship/ShipMovement.h"

namespace ocean {

void RegisterShipTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Global();
    r.Register<ShipManager>("ocean.ShipManager");
    r.Register<ShipMovement>("ocean.ShipMovement");
}

}  // namespace ocean
