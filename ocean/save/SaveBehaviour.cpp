/*
 * Gives a component its storage id on first demand and reaches the save manager on its behalf.
 */
#include "ocean/save/SaveBehaviour.h"

#include "ocean/save/Guid.h"

namespace ocean {

const std::string& SaveBehaviour::GetID() {
    if (prefID.empty()) InitId();
    return prefID;
}

void SaveBehaviour::InitId() {
    if (prefID.empty()) prefID = NewGuidText();
}

// Replaces an existing id without calling IdChanged; records stored under the old id are then no
// longer found through this object.
void SaveBehaviour::ForceInitId() { prefID = NewGuidText(); }

void SaveBehaviour::SetID(const std::string& newId) {
    prefID = newId;
    IdChanged();
}

void SaveBehaviour::Reflect(engine::Reflector& r) {
    r.Field("prefID", prefID);
    r.Field("dataSaverType", dataSaverType);
}

SaveManager* SaveBehaviour::Manager() const {
    // Fetched anew for each operation, so no pointer outlives the manager.
    SaveManager* manager = SaveManager::Instance();
    if (!manager)
        engine::Log::Warning(
            "SaveBehaviour: no SaveManager while the world tears down; the record is not saved or loaded");
    return manager;
}

}  // namespace ocean
