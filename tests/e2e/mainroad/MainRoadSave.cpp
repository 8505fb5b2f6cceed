/*
 * Supplies the main road tests with expected values from the authored content and with actual
 * values from the save. On the content side, the layout gives ids, the ship's start and the name
 * of the slick's amount variable, and the asset files then turn variable names into numbers. On
 * the save side, a row's text is parsed as a JSON record and searched. Both sides parse without
 * exceptions, so malformed JSON shows up as missing or default values.
 */
#include "tests/e2e/mainroad/MainRoadSave.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace e2e {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

Json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    // A missing or malformed file gives a discarded value, which fails is_object, so callers have
    // to check before indexing.
    return Json::parse(in, nullptr, false);
}

/// The authored start value of a shared variable, from whichever content asset file holds it.
std::optional<float> InitialValue(const fs::path& assets, const std::string& name) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(assets, ec)) {
        if (entry.path().extension() != ".json") continue;
        Json file = ReadJson(entry.path());
        if (!file.is_object() || !file.contains("assets")) continue;
        for (const Json& asset : file["assets"]) {
            if (asset.value("name", "") != name) continue;
            const Json fields = asset.value("fields", Json::object());
            // A variable listed without a start value counts as 0, unlike one that is not found,
            // which gives nullopt.
            return fields.contains("initialValue") ? fields["initialValue"].get<float>() : 0.0f;
        }
    }
    return std::nullopt;
}

/// The first value of a member named `key` anywhere inside `value`.
const Json* FindMember(const Json& value, const std::string& key) {
    if (value.is_object()) {
        // A direct member wins over deeper ones; the result points into value and must not outlive
        // it.
        if (value.contains(key)) return &value[key];
        for (const auto& item : value.items()) {
            if (const Json* found = FindMember(item.value(), key)) return found;
        }
    } else if (value.is_array()) {
        for (const Json& item : value) {
            if (const Json* found = FindMember(item, key)) return found;
        }
    }
    return nullptr;
}

/// The override fields that an instance of the layout gives a target of its template.
const Json* OverrideFields(const Json& instance, const std::string& target) {
    if (!instance.contains("overrides")) return nullptr;
    for (const Json& o : instance["overrides"]) {
        // Entries for the target that carry no fields are passed over, so a later one can still
        // match.
        if (o.value("target", "") == target && o.contains("fields")) return &o["fields"];
    }
    return nullptr;
}

}  // namespace

MainRoadContent ReadMainRoadContent() {
    MainRoadContent c;
    const fs::path content = fs::path(OFFSHORE_SOURCE_DIR) / "content";
    Json layout = ReadJson(content / "layout" / "Main.json");
    if (!layout.is_object()) return c;
    const Json& area = layout["areas"]["list"][0];
    double originX = 0.0;
    std::string firstSlickAmount;
    for (const Json& instance : area["instances"]) {
        const std::string name = instance.value("name", "");
        if (name == "Ship") {
            const Json* fields = OverrideFields(instance, "#shipData");
            if (fields) c.shipDataId = fields->value("prefID", "");
            // The position is an x, z pair: [15, 12] gives a start x of 15 and a start z of 12.
            c.startX = static_cast<float>(originX + instance["at"][0].get<double>());
            c.startZ = instance["at"][1].get<float>();
        } else if (name == "Slick Medium") {
            if (const Json* fields = OverrideFields(instance, "#slick")) c.firstSlickId = fields->value("Id", "");
            // This is the name of a variable, not a number; InitialValue resolves it once the
            // instances have been read.
            if (const Json* fields = OverrideFields(instance, "#amount")) firstSlickAmount = fields->value("base", "");
        }
    }
    const fs::path assets = content / "assets";
    c.shipCapacity = InitialValue(assets, "ShipCapacity").value_or(0.0f);
    c.firstSlickAmount = InitialValue(assets, firstSlickAmount).value_or(0.0f);
    c.oilPrice = InitialValue(assets, "OilPricePerLiter").value_or(0.0f);
    c.drillSeconds = InitialValue(assets, "DrillSpeed").value_or(0.0f);
    if (const Json* prefix = FindMember(layout["objects"], "prefix")) c.moneyKey = prefix->get<std::string>();
    return c;
}

ShipPosition SavedShipPosition(const std::map<std::string, SavedValue>& save) {
    ShipPosition p;
    auto it = save.find("PlayerData");
    if (it == save.end()) return p;
    Json record = Json::parse(it->second.text, nullptr, false);
    // Both coordinates are required, so saved stays false for a partial record and 0, 0 is not
    // taken for a position.
    if (!record.is_object() || !record.contains("playerPositionX") || !record.contains("playerPositionZ")) return p;
    p.saved = true;
    p.x = record["playerPositionX"].get<float>();
    p.z = record["playerPositionZ"].get<float>();
    return p;
}

std::optional<float> SavedTankAmount(const std::map<std::string, SavedValue>& save, const std::string& shipDataId) {
    auto it = save.find(shipDataId);
    if (it == save.end()) return std::nullopt;
    Json record = Json::parse(it->second.text, nullptr, false);
    // Searching at any depth makes the lookup independent of how the record nests its fields; a
    // discarded record yields null.
    const Json* amount = FindMember(record, "currentOilAmount");
    if (!amount || !amount->is_number()) return std::nullopt;
    return amount->get<float>();
}

}  // namespace e2e
