/*
 * Makes the resource asset and the widgets that read or change its amounts known to the global
 * type registry.
 */
#include "ocean/resources/ResourceTypeRegistration.h"

#include "engine/reflect/TypeRegistry.h"
#include "ocean/resources/MaterialsUiManager.h"
#include "ocean/resources/RequirementButton.h"
#include "ocean/resources/ResourceDisplay.h"
#include "ocean/resources/ResourceItemUI_Resell.h"
#include "ocean/resources/ResourcesVariables.h"

namespace ocean {

void RegisterResourceTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Global();
    // The name is a literal given apart from the C++ type, so renaming a class leaves its
    // registered name unchanged.
    r.Register<ResourcesVariables>("ocean.ResourcesVariables");
    r.Register<MaterialsUiManager>("ocean.MaterialsUiManager");
    r.Register<RequirementButton>("ocean.RequirementButton");
    r.Register<ResourceDisplay>("ocean.ResourceDisplay");
    r.Register<ResourceItemUI_Resell>("ocean.ResourceItemUI_Resell");
}

}  // namespace ocean
