/*
 * Binds the one authored field by name; nothing here uses its value.
 */
#include "framework/startup/GCManualControl.h"

#include "engine/reflect/Reflector.h"

namespace Quorvel::Utility {

void GCManualControl::Reflect(engine::Reflector& r) { r.Field("collectInterval", collectInterval); }

}  // namespace Quorvel::Utility
