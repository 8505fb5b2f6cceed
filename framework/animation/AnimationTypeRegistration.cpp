/*
 * Enters two animation classes in the global type registry under their bare class names, without
 * the namespace.
 */
#include "framework/animation/AnimationTypeRegistration.h"

#include "engine/reflect/TypeRegistry.h"
#include "framework/animation/QV_Sequence.h"
#include "framework/animation/QV_UtilityAnimations.h"

namespace Quorvel::Utility {

void RegisterAnimationTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Global();
    r.Register<QV_UtilityAnimations>("QV_UtilityAnimations");
    r.Register<QV_Sequence>("QV_Sequence");
}

}  // namespace Quorvel::Utility
