/*
 * Converts records to and from JSON through virtual methods, so a record handled as a DataSaver
 * still carries its derived members.
 */
#include "ocean/save/DataSaver.h"

#include <stdexcept>

namespace ocean {

void DataSaver::WriteJson(engine::Json& out) const {
    // An existing object keeps its members; anything else, such as null, is replaced, since
    // members are added by name.
    if (!out.is_object()) out = engine::Json::object();
    out["dataSaverTypes"] = static_cast<int>(dataSaverTypes);
}

void DataSaver::ReadJson(const engine::Json& in) {
    if (!in.is_object()) throw std::invalid_argument("a record must be a JSON object");
    int kind = static_cast<int>(dataSaverTypes);
    ReadMember(in, "dataSaverTypes", kind);
    // The number is cast as it stands; SaveManager::LoadData checks its range before using it as
    // an index.
    dataSaverTypes = static_cast<DataSaverTypes>(kind);
}

void to_json(engine::Json& out, const DataSaver& record) {
    out = engine::Json::object();
    record.WriteJson(out);
}

void from_json(const engine::Json& in, DataSaver& record) { record.ReadJson(in); }

void PlayerData::WriteJson(engine::Json& out) const {
    DataSaver::WriteJson(out);
    out["playerPositionX"] = playerPositionX;
    out["playerPositionZ"] = playerPositionZ;
}

void PlayerData::ReadJson(const engine::Json& in) {
    DataSaver::ReadJson(in);
    ReadMember(in, "playerPositionX", playerPositionX);
    ReadMember(in, "playerPositionZ", playerPositionZ);
}

}  // namespace ocean
