#pragma once

namespace ocean {

/// Registers the save components as "ocean.<Name>": SaveBehaviour, SaveManager,
/// DataManagerBase, AreaDataManager, ShipDataManager, ComponentDataHandlerBase,
/// TankComponentDataHandler.
void RegisterSaveTypes();

}  // namespace ocean
