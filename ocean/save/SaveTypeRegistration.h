#pragma once

namespace ocean {

/// Registers the save components ("SaveBehaviour", "SaveManager", "DataManagerBase",
/// "AreaDataManager", "ShipDataManager", "ComponentDataHandlerBase",
/// "TankComponentDataHandler") and PlayerData as the record class of its kind.
void RegisterSaveTypes();

}  // namespace ocean
