/*
 * Gives the save code its access to the preferences store and decides which texts count as
 * records. Callers get an empty result for an absent record and for a damaged one alike, but a
 * damaged text is first moved out of the way so it is not parsed again on the next load.
 */
#include "ocean/save/RecordStore.h"

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"

namespace ocean {
namespace {

engine::Preferences* Store(std::string_view key) {
    engine::Preferences* store = engine::Preferences::Current();
    if (!store) engine::Log::Error(engine::Str("Save: no preferences store for \"", key, "\""));
    return store;
}

}  // namespace

std::string ReadRecordText(std::string_view key) {
    engine::Preferences* store = Store(key);
    return store ? store->GetString(key) : std::string();
}

std::optional<engine::Json> ReadRecordObject(std::string_view key) {
    std::string text = ReadRecordText(key);
    if (text.empty()) return std::nullopt;
    engine::JsonParseResult parsed = engine::ParseJson(text);
    if (!parsed.ok()) {
        SetAsideRecord(key, parsed.error);
        return std::nullopt;
    }
    // Text such as 12 or [] is valid JSON but has no named members, so it is treated like a text
    // that fails to parse.
    if (!parsed.value.is_object()) {
        SetAsideRecord(key, "a record must be a JSON object");
        return std::nullopt;
    }
    return std::move(parsed.value);
}

bool WriteRecordText(std::string_view key, std::string_view text) {
    engine::Preferences* store = Store(key);
    if (!store) return false;
    store->SetString(key, text);
    return true;
}

void SetAsideRecord(std::string_view key, std::string_view reason) {
    engine::Preferences* store = Store(key);
    if (!store) return;
    std::string aside = std::string(key) + ".bad";
    // Copied before the original is deleted, so the text is never absent from both keys. The name
    // is fixed per key, so a later damaged text replaces an earlier one.
    store->SetString(aside, store->GetString(key));
    store->DeleteKey(key);
    engine::Log::Error(engine::Str("Save: the record under \"", key, "\" does not parse (", reason, "); kept as \"",
                                   aside, "\", starting from defaults"));
}

}  // namespace ocean
