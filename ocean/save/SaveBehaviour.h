#pragma once

#include <optional>
#include <string>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "ocean/save/DataSaver.h"
#include "ocean/save/DataSaverTypes.h"
#include "ocean/save/SaveManager.h"

namespace ocean {

/// Base of every scene component that saves: gives it a stable text id (a GUID) under
/// which, or under which plus a suffix, its values and records are stored. An id set with
/// the scene lasts across runs; one made here lasts as long as the object unless its owner
/// stores it and hands it back with SetID.
class SaveBehaviour : public engine::Component {
public:
    /// The object id; empty means "no id yet".
    std::string prefID;
    /// The record kind this owner saves and loads through the kind-keyed operations.
    DataSaverTypes dataSaverType = DataSaverTypes::WareHouseData;

    /// Makes an id first when there is none, so every later call in the run returns the same text.
    const std::string& GetID();
    /// A new GUID only when there is no id.
    void InitId();
    /// Always a new GUID.
    void ForceInitId();
    /// Takes the id unchanged (the empty text included), then tells IdChanged.
    void SetID(const std::string& newId);

    virtual void IdChanged() {}
    virtual void OnDataLoaded(DataSaver& data) {}

    /// Stamps the record with this owner's kind and stores it under the kind's name.
    template <class T>
    void SaveData(T& dataToSave) {
        static_assert(std::is_base_of_v<DataSaver, T>, "only DataSaver records carry a kind");
        dataToSave.dataSaverTypes = dataSaverType;
        if (SaveManager* manager = Manager()) manager->RequestSaveDate(dataToSave, dataSaverType);
    }
    /// The record stored under this owner's kind.
    template <class T>
    std::optional<T> LoadData() {
        return LoadData<T>(dataSaverType);
    }
    template <class T>
    std::optional<T> LoadData(DataSaverTypes type) {
        SaveManager* manager = Manager();
        if (!manager) return std::nullopt;
        return manager->LoadData<T>(type);
    }

    void Reflect(engine::Reflector& r) override;

private:
    SaveManager* Manager() const;
};

}  // namespace ocean
