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
    r.Register<SaveBehaviour>("SaveBehaviour");
    r.Register<SaveManager>("SaveManager");
    r.Register<DataManagerBase>("DataManagerBase");
    r.Register<AreaDataManager>("AreaDataManager");
    r.Register<ShipDataManager>("ShipDataManager");
    r.Register<ComponentDataHandlerBase>("ComponentDataHandlerBase");
    r.Register<TankComponentDataHandler>("TankComponentDataHandler");
    SaveManager::RegisterRecordClass<PlayerData>(DataSaverTypes::PlayerData);
}

}  // namespace ocean
