/*
 * Defines the JSON form of the ship record and its component records. A closed table of type names
 * lets each list element be written and rebuilt as its own class. Elements are matched to handlers
 * by position, so an element that cannot be used becomes null instead of being dropped. Structural
 * errors are thrown and reject the ship record as a whole.
 */
#include "ocean/save/ShipRecords.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "ocean/save/DataSaver.h"

namespace ocean {
namespace {

constexpr const char* ListMember = "ComponentSaveDataBases";

}  // namespace

// Built once, on first use. A new record class must be registered here, or writing a ship that
// contains one fails.
const engine::RecordTypes<TypedRecord>& ShipRecordTypes() {
    static const engine::RecordTypes<TypedRecord> types = [] {
        engine::RecordTypes<TypedRecord> t;
        t.Register<ShipData>("ShipData");
        t.Register<ComponentSaveDataBase>("ComponentSaveDataBase");
        t.Register<TankSaveData>("TankSaveData");
        return t;
    }();
    return types;
}

bool HasKnownTypeName(const engine::Json& record) {
    if (!record.is_object()) return false;
    auto type = record.find(engine::RecordTypes<TypedRecord>::TypeMember);
    // The order matters: get_ref throws on a value that is not a string, so is_string must be
    // tested first.
    return type != record.end() && type->is_string() &&
           ShipRecordTypes().IsRegistered(type->get_ref<const std::string&>());
}

void to_json(engine::Json& out, const ComponentSaveDataBase&) { out = engine::Json::object(); }

void from_json(const engine::Json& in, ComponentSaveDataBase&) {
    if (!in.is_object()) throw std::invalid_argument("a component record must be a JSON object");
}

void to_json(engine::Json& out, const TankSaveData& record) {
    out = engine::Json::object();
    out["currentOilAmount"] = record.currentOilAmount;
}

void from_json(const engine::Json& in, TankSaveData& record) {
    // The cast selects the base overload, which rejects anything but an object.
    from_json(in, static_cast<ComponentSaveDataBase&>(record));
    ReadMember(in, "currentOilAmount", record.currentOilAmount);
}

void to_json(engine::Json& out, const ShipData& record) {
    engine::Json list = engine::Json::array();
    for (const auto& element : record.ComponentSaveDataBases) {
        // Null holds the place: in [tank, null, tank] the last record stays at index 2.
        if (!element) {
            list.push_back(nullptr);
            continue;
        }
        auto written = ShipRecordTypes().Write(*element);
        // Thrown before out is assigned, so one unwritable element never yields a shortened list.
        if (!written.error.empty()) throw std::invalid_argument(written.error);
        list.push_back(std::move(written.json));
    }
    out = engine::Json::object();
    out[ListMember] = std::move(list);
}

void from_json(const engine::Json& in, ShipData& record) {
    if (!in.is_object()) throw std::invalid_argument("a ship record must be a JSON object");
    // Reading replaces the list rather than adding to it; without the list member the ship ends up
    // with no records.
    record.ComponentSaveDataBases.clear();
    auto list = in.find(ListMember);
    if (list == in.end()) return;
    if (!list->is_array()) throw std::invalid_argument(std::string("\"") + ListMember + "\" must be a JSON array");
    const auto& types = ShipRecordTypes();
    for (const engine::Json& element : *list) {
        if (element.is_null()) {
            record.ComponentSaveDataBases.push_back(nullptr);
            continue;
        }
        // Caught ahead of Read, because an error from Read would cost the ship all its other
        // records as well.
        if (element.is_object() && !HasKnownTypeName(element)) {
            engine::Log::Warning("Save: a ship component record without a known type name is left empty");
            record.ComponentSaveDataBases.push_back(nullptr);
            continue;
        }
        auto read = types.Read(element);
        if (!read.error.empty()) throw std::invalid_argument(read.error);
        // The table rebuilds any registered TypedRecord, so whether this one is a component record
        // is tested here.
        auto* component = dynamic_cast<ComponentSaveDataBase*>(read.record.get());
        if (!component) {
            engine::Log::Warning(
                "Save: a ship component record of a class that is not a component record is left empty");
            record.ComponentSaveDataBases.push_back(nullptr);
            continue;
        }
        // Ownership passes to the shared_ptr below; without the release both pointers would delete
        // the same object.
        read.record.release();
        record.ComponentSaveDataBases.push_back(std::shared_ptr<ComponentSaveDataBase>(component));
    }
}

}  // namespace ocean
