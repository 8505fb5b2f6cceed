#include "ocean/save/ShipDataManager.h"

#include "engine/core/GameObject.h"

namespace ocean {

void ShipDataManager::Start() {
    _myData = std::make_shared<ShipData>();
    componentDataHandlerBases.clear();
    engine::Ref<ShipDataManager> self(this);
    for (ComponentDataHandlerBase* handler : gameObject().GetComponentsInChildren<ComponentDataHandlerBase>()) {
        componentDataHandlerBases.emplace_back(handler);
        handler->RequestSaveData = [self] {
            if (ShipDataManager* manager = self.Get()) manager->RequestSaveData();
        };
        _myData->ComponentSaveDataBases.push_back(handler->GetDataToSave());
    }
    RequestLoadData();
}

void ShipDataManager::RequestLoadData() {
    std::unique_ptr<ShipData> loaded = LoadGameData<ShipData>();
    if (!loaded) return;
    _myData = std::move(loaded);
    auto& records = _myData->ComponentSaveDataBases;
    for (size_t i = 0; i < componentDataHandlerBases.size(); ++i) {
        ComponentDataHandlerBase* handler = componentDataHandlerBases[i].Get();
        if (!handler) continue;
        handler->LoadData(i < records.size() ? records[i] : nullptr);
    }
    // A handler given nothing, or an element of another class, now holds a record that the
    // loaded list does not: without this its changes would never reach the store again.
    if (records.size() < componentDataHandlerBases.size()) records.resize(componentDataHandlerBases.size());
    for (size_t i = 0; i < componentDataHandlerBases.size(); ++i) {
        if (ComponentDataHandlerBase* handler = componentDataHandlerBases[i].Get())
            records[i] = handler->GetDataToSave();
    }
}

void ShipDataManager::RequestSaveData() {
    if (!_myData) _myData = std::make_shared<ShipData>();
    SaveGameData(*_myData);
}

}  // namespace ocean
