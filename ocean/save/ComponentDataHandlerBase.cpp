/*
 * Keeps one tank record behind a shared pointer, so that a new amount lands in the object the
 * ship's record holds before the save is requested.
 */
#include "ocean/save/ComponentDataHandlerBase.h"

namespace ocean {

void ComponentDataHandlerBase::SaveData() {
    // Calling an empty std::function throws, so a handler with no manager attached skips the
    // request.
    if (RequestSaveData) RequestSaveData();
}

TankSaveData& TankComponentDataHandler::Record() {
    if (!_tankSaveData) _tankSaveData = std::make_shared<TankSaveData>();
    return *_tankSaveData;
}

void TankComponentDataHandler::SaveData(float _currentOilAmount) {
    Record().currentOilAmount = _currentOilAmount;
    if (RequestSaveData) RequestSaveData();
}

std::shared_ptr<ComponentSaveDataBase> TankComponentDataHandler::GetDataToSave() {
    Record();
    return _tankSaveData;
}

void TankComponentDataHandler::LoadData(std::shared_ptr<ComponentSaveDataBase> data) {
    if (!data) data = std::make_shared<TankSaveData>();
    // The cast shares the loaded object instead of copying it.
    _tankSaveData = std::dynamic_pointer_cast<TankSaveData>(data);
    if (OnDataLoaded) OnDataLoaded();
}

}  // namespace ocean
