#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/storage/Json.h"
#include "framework/services/Singleton.h"
#include "ocean/save/DataSaver.h"
#include "ocean/save/DataSaverTypes.h"
#include "ocean/save/RecordStore.h"

namespace ocean {

struct ClassesListToSave {
    std::vector<std::shared_ptr<DataSaver>> dataSavers;
};

/// Writes and reads JSON records in the preferences store, with no cache: every load reads
/// the store and every save writes it at once. A stored text that does not parse is moved
/// to its key plus ".bad" and logged, and the load gives nothing, so its owner starts from
/// defaults and its next save writes a good record.
class SaveManager final : public Singleton<SaveManager> {
public:
    /// Created empty and kept for the record lists that may use it.
    ClassesListToSave classesToSave;

    /// The record class that the key-based LoadData makes for a kind, registered by the
    /// feature that owns it (PlayerData comes with this library). Only the kinds 0 to 3 pick
    /// a class; every other kind, and a kind nobody registered, loads as the base record.
    template <class T>
    static void RegisterRecordClass(DataSaverTypes kind) {
        static_assert(std::is_base_of_v<DataSaver, T> && std::is_default_constructible_v<T>);
        AddRecordClass(kind, typeid(T), [] { return std::unique_ptr<DataSaver>(new T()); });
    }

    /// The compact JSON of the record (its dynamic class) under `guid`.
    void RequestSaveDate(const std::string& guid, const DataSaver& dataSaver);
    /// Under the kind's value name ("CollectedFishes").
    template <class T>
    void RequestSaveDate(const T& dataSaver, DataSaverTypes guid) {
        RequestSaveDate(dataSaver, KeyOf(guid));
    }
    template <class T>
    void RequestSaveDate(const T& dataSaver, const std::string& guid) {
        engine::Json json;
        std::string error = engine::TryJson([&] { json = dataSaver; });
        StoreJson(guid, json, error);
    }

    /// The record under `guid` as the class its "dataSaverTypes" names (0 when absent), or
    /// nothing for a missing, empty or unparsable text. Callers test the class they expect.
    std::unique_ptr<DataSaver> LoadData(const std::string& guid);
    /// The text under the kind's value name, read as T.
    template <class T>
    std::optional<T> LoadData(DataSaverTypes guid) {
        return LoadData<T>(KeyOf(guid));
    }
    template <class T>
    std::optional<T> LoadData(const std::string& guid) {
        std::optional<engine::Json> json = ReadRecordObject(guid);
        if (!json) return std::nullopt;
        T record{};
        std::string error = engine::TryJson([&] { json->get_to(record); });
        if (!error.empty()) {
            SetAsideRecord(guid, error);
            return std::nullopt;
        }
        return record;
    }

    /// The storage key of a kind: its value name.
    static std::string KeyOf(DataSaverTypes kind);

private:
    static void AddRecordClass(DataSaverTypes kind, const std::type_info& type,
                               std::function<std::unique_ptr<DataSaver>()> create);
    void StoreJson(const std::string& guid, const engine::Json& json, const std::string& error);
};

}  // namespace ocean
