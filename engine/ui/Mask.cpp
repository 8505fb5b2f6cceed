/*
 * Exposes the mask's one setting to the reflector by name.
 */
#include "engine/ui/Mask.h"

#include "engine/reflect/Reflector.h"

namespace engine {

void Mask::Reflect(Reflector& r) { r.Field("showMaskGraphic", showMaskGraphic); }

}  // namespace engine
