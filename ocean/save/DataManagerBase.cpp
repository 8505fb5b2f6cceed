/*
 * Turns a typed record into indented JSON text under the owner's id and back again. A failed
 * conversion returns before the store is touched, so the previous text stays. Loading needs a JSON
 * object, then a known type name, then readable members, and gives nullptr at the first of these
 * that fails.
 */
#include "ocean/save/DataManagerBase.h"

#include <string>

#include "engine/core/Log.h"
#include "ocean/save/RecordStore.h"

namespace ocean {
namespace {

constexpr int Indent = 4;

}  // namespace

void DataManagerBase::SaveGameData(const TypedRecord& gameData) {
    auto written = ShipRecordTypes().Write(gameData);
    if (!written.error.empty()) {
        engine::Log::Error("DataManagerBase: the record for \"" + GetID() +
                           "\" could not be written: " + written.error);
        return;
    }
    WriteRecordText(GetID(), engine::DumpJson(written.json, Indent));
}

std::unique_ptr<TypedRecord> DataManagerBase::LoadRecord() {
    const std::string& key = GetID();
    std::optional<engine::Json> stored = ReadRecordObject(key);
    if (!stored) return nullptr;
    // Tested before Read so that a record of an unregistered class stays under its key instead of
    // being set aside as damaged.
    if (!HasKnownTypeName(*stored)) {
        engine::Log::Warning("DataManagerBase: the record under \"" + key +
                             "\" has no known type name; it counts as missing");
        return nullptr;
    }
    auto read = ShipRecordTypes().Read(*stored);
    if (!read.error.empty()) {
        SetAsideRecord(key, read.error);
        return nullptr;
    }
    return std::move(read.record);
}

void DataManagerBase::WarnClassMismatch() {
    engine::Log::Warning("DataManagerBase: the record under \"" + GetID() +
                         "\" is of another class; it counts as missing");
}

}  // namespace ocean
