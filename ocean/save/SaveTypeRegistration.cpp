/*
 * Enters the save components into the global type registry under fixed names.
 */
#include "ocean/save/SaveTypeRegistration.h"

#include "engine/reflect/TypeRegistry.h"
#include "ocean/save/ComponentDataHandlerBase.h"
#include "ocean/save/DataManagerBase.h"
#include "ocean/save/SaveBehaviour.h"
#include "ocean/save/SaveManager.h"
#include "ocean/save/ShipDataManager.h"

namespace ocean {

void RegisterSaveTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Global();
    // The text does not follow the class name: renaming a class leaves it valid, while changing
    // the text breaks whatever refers to the old name. Record classes are kept apart, in
    // ShipRecordTypes().
    r.Register<SaveBehaviour>("ocean.SaveBehaviour");
    r.Register<SaveManager>("ocean.SaveManager");
    r.Register<DataManagerBase>("ocean.DataManagerBase");
    r.Register<AreaDataManager>("ocean.AreaDataManager");
    r.Register<ShipDataManager>("ocean.ShipDataManager");
    r.Register<ComponentDataHandlerBase>("ocean.ComponentDataHandlerBase");
    r.Register<TankComponentDataHandler>("ocean.TankComponentDataHandler");
}

}  // namespace ocean
