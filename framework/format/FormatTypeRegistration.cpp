/*
 * Binds the preferences asset class to its fixed name in the global type registry.
 */
#include "framework/format/FormatTypeRegistration.h"

#include "engine/reflect/TypeRegistry.h"
#include "framework/format/QV_Preferences.h"

namespace Quorvel::Utility {

void RegisterFormatTypes() {
    engine::TypeRegistry::Global().Register<QV_Preferences>("Quorvel.Utility.QV_Preferences");
}

}  // namespace Quorvel::Utility
