/*
 * Stores records as compact JSON and rebuilds them as the class their kind number selects. A table
 * maps kinds to factories, and features must fill their slots before a load by key can return
 * their classes. Saving converts the record first and writes only if that succeeds. Loading by key
 * reads the same JSON twice, once for the kind and once into the chosen class.
 */
#include "ocean/save/SaveManager.h"

#include <typeindex>

#include "engine/core/Log.h"
#include "ocean/save/RecordStore.h"

namespace ocean {
namespace {

// One slot of the table; an empty create means the kind has no class yet.
struct RecordClass {
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<DataSaver>()> create;
};

// The kinds that pick a record class on load: 0 to 3.
constexpr int DispatchedKinds = 4;

// The player's record lives in this library, so its kind needs no registration.
std::array<RecordClass, DispatchedKinds>& RecordClasses() {
    // Built on the first call, so registrations made during static initialization already find the
    // table ready.
    static std::array<RecordClass, DispatchedKinds> classes = [] {
        std::array<RecordClass, DispatchedKinds> table;
        table[static_cast<int>(DataSaverTypes::PlayerData)] = {
            typeid(PlayerData), [] { return std::unique_ptr<DataSaver>(new PlayerData()); }};
        return table;
    }();
    return classes;
}

}  // namespace

void SaveManager::AddRecordClass(DataSaverTypes kind, const std::type_info& type,
                                 std::function<std::unique_ptr<DataSaver>()> create) {
    int index = static_cast<int>(kind);
    if (index < 0 || index >= DispatchedKinds) {
        engine::Log::Error(
            engine::Str("SaveManager: kind ", index, " loads as the base record; no class is registered for it"));
        return;
    }
    RecordClass& slot = RecordClasses()[index];
    // Registering the same class again just replaces its factory; a different class is refused and
    // the first one stays.
    if (slot.create && slot.type != std::type_index(type)) {
        engine::Log::Error(
            engine::Str("SaveManager: kind ", KeyOf(kind), " has a record class already; the second is ignored"));
        return;
    }
    slot.type = std::type_index(type);
    slot.create = std::move(create);
}

std::string SaveManager::KeyOf(DataSaverTypes kind) { return engine::EnumName(kind); }

void SaveManager::RequestSaveDate(const std::string& guid, const DataSaver& dataSaver) {
    engine::Json json;
    // The conversion goes through the virtual WriteJson, so derived members are written despite
    // the base reference.
    std::string error = engine::TryJson([&] { json = dataSaver; });
    StoreJson(guid, json, error);
}

void SaveManager::StoreJson(const std::string& guid, const engine::Json& json, const std::string& error) {
    if (!error.empty()) {
        engine::Log::Error("SaveManager: the record for \"" + guid + "\" could not be written: " + error);
        return;
    }
    WriteRecordText(guid, engine::DumpJson(json));
}

std::unique_ptr<DataSaver> SaveManager::LoadData(const std::string& guid) {
    std::optional<engine::Json> stored = ReadRecordObject(guid);
    if (!stored) return nullptr;
    const engine::Json& json = *stored;
    // The base is read first to learn the kind: {"dataSaverTypes":3,"playerPositionX":5} gives 3,
    // which selects PlayerData, and the second read then sets X to 5 and leaves Z at 0.
    DataSaver base;
    std::string error = engine::TryJson([&] { base.ReadJson(json); });
    if (!error.empty()) {
        SetAsideRecord(guid, error);
        return nullptr;
    }
    int kind = static_cast<int>(base.dataSaverTypes);
    // The range tests come first because kind indexes the array. Kind 5, for instance, returns a
    // base record that holds the kind alone.
    if (kind < 0 || kind >= DispatchedKinds || !RecordClasses()[kind].create) {
        return std::make_unique<DataSaver>(base);
    }
    std::unique_ptr<DataSaver> record = RecordClasses()[kind].create();
    error = engine::TryJson([&] { record->ReadJson(json); });
    if (!error.empty()) {
        SetAsideRecord(guid, error);
        return nullptr;
    }
    return record;
}

}  // namespace ocean
