/*
 * Enters the port sensor in the global type registry under its prefixed name.
 */
#include "ocean/port/PortTypeRegistration.h"

#include "engine/reflect/TypeRegistry.h"
#include "ocean/port/PortsSensor.h"

namespace ocean {

void RegisterPortTypes() { engine::TypeRegistry::Global().Register<PortsSensor>("ocean.PortsSensor"); }

}  // namespace ocean
