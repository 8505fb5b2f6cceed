#pragma once

#include <string_view>

#include "engine/storage/Json.h"
#include "ocean/save/DataSaverTypes.h"

namespace ocean {

/// Base of the records SaveManager stores as compact JSON: one member per field under the
/// field's declared name, enumerations as their numbers, the kind under "dataSaverTypes".
/// A derived record overrides WriteJson and ReadJson, calling the base's first.
class DataSaver {
public:
    DataSaver() = default;
    DataSaver(const DataSaver&) = default;
    DataSaver& operator=(const DataSaver&) = default;
    virtual ~DataSaver() = default;

    DataSaverTypes dataSaverTypes = DataSaverTypes::WareHouseData;

    virtual void Reset(DataSaverTypes type) {}
    virtual void Reset() {}
    virtual void OnLoadedSuccess() {}

    virtual void WriteJson(engine::Json& out) const;
    /// Absent members keep their current values; a member of the wrong JSON type throws,
    /// which the loader turns into "does not parse".
    virtual void ReadJson(const engine::Json& in);
};

/// Reads `name` into `field` when the object has it; a wrong JSON type throws.
template <class T>
void ReadMember(const engine::Json& in, std::string_view name, T& field) {
    auto member = in.find(name);
    if (member != in.end()) member->get_to(field);
}

// Found by nlohmann-json for DataSaver and every class derived from it, through the virtuals.
void to_json(engine::Json& out, const DataSaver& record);
void from_json(const engine::Json& in, DataSaver& record);

/// Where the player's ship stood.
class PlayerData : public DataSaver {
public:
    PlayerData() { dataSaverTypes = DataSaverTypes::PlayerData; }

    float playerPositionX = 0.0f;
    float playerPositionZ = 0.0f;

    void WriteJson(engine::Json& out) const override;
    void ReadJson(const engine::Json& in) override;
};

}  // namespace ocean
