/*
 * Enters the start-up components in the global type registry under fixed names. The settings and
 * network-time types are left out because they are not components.
 */
#include "framework/startup/StartupTypeRegistration.h"

#include "engine/reflect/TypeRegistry.h"
#include "framework/startup/FBS.h"
#include "framework/startup/FBSCounter.h"
#include "framework/startup/FPSDisplay.h"
#include "framework/startup/GCManualControl.h"
#include "framework/startup/QV_DynamicRenderScale.h"
#include "framework/startup/QV_LoadingManager.h"

namespace Quorvel::Utility {

void RegisterStartupTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Global();
    // The names are spelled out as strings, so renaming a C++ class does not change the name it is
    // registered under.
    r.Register<QV_LoadingManager>("Quorvel.Utility.QV_LoadingManager");
    r.Register<QV_DynamicRenderScale>("Quorvel.Utility.QV_DynamicRenderScale");
    r.Register<GCManualControl>("Quorvel.Utility.GCManualControl");
    r.Register<FBS>("Quorvel.Utility.FBS");
    r.Register<FBSCounter>("Quorvel.Utility.FBSCounter");
    r.Register<FPSDisplay>("Quorvel.Utility.FPSDisplay");
}

}  // namespace Quorvel::Utility
