/*
 * Keeps every preference in a map filled once from the backend, and the getters read only that
 * map. Setters and DeleteKey change the map and mark the key. Save looks each marked key up again:
 * a key still in the map is written with its current value, a missing one is deleted. Marks are
 * dropped only after the backend accepts the whole write, so a failed flush can be repeated.
 */
#include "engine/storage/Preferences.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PreferencesSystem.h"
#include "engine/storage/SqliteBackend.h"

namespace engine {

Preferences::Preferences(std::unique_ptr<PreferencesBackend> backend) : store(std::move(backend)) {
    if (!store) store = std::make_unique<MemoryPreferencesBackend>();
    if (!store->Load(values)) {
        Log::Error(
            Str("Preferences: could not read the stored keys from ", store->Describe(), "; starting from defaults"));
        // A failed load may have filled part of the map, so that part is dropped. The backend
        // stays in place, and later saves still go to it.
        values.clear();
    }
}

Preferences::~Preferences() {
    if (isDirty()) Save();
}

std::unique_ptr<Preferences> Preferences::InMemory() {
    return std::make_unique<Preferences>(std::make_unique<MemoryPreferencesBackend>());
}

Preferences::OpenResult Preferences::Open(const std::string& dataFolder) {
    OpenResult result;
    // The folder must exist first, because the backend creates its lock file and database inside
    // it.
    std::string folderError = EnsureDataFolder(dataFolder);
    if (!folderError.empty()) {
        result.error = std::move(folderError);
        return result;
    }
    auto opened = SqliteBackend::Open(dataFolder);
    if (!opened.backend) {
        result.error = std::move(opened.error);
        return result;
    }
    result.store = std::make_unique<Preferences>(std::move(opened.backend));
    return result;
}

Preferences* Preferences::Current() {
    World* world = World::Current();
    if (!world) return nullptr;
    auto* system = world->GetSystem<PreferencesSystem>();
    return system ? &system->store() : nullptr;
}

// Marks the key only when something changed. The comparison includes the type, so SetFloat("a", 1)
// after SetInt("a", 1) replaces the value and marks "a". A NaN never equals itself, so setting it
// again marks the key each time.
void Preferences::Put(std::string_view key, PrefValue value) {
    auto it = values.find(key);
    if (it != values.end()) {
        // Rewriting the same value would only cost a row write at the next flush.
        if (it->second == value) return;
        it->second = std::move(value);
    } else {
        values.emplace(std::string(key), std::move(value));
    }
    if (dirty.find(key) == dirty.end()) dirty.emplace(key);
}

void Preferences::SetInt(std::string_view key, int value) {
    PrefValue v;
    v.type = PrefType::Int;
    v.intValue = value;
    Put(key, std::move(v));
}

void Preferences::SetFloat(std::string_view key, float value) {
    PrefValue v;
    v.type = PrefType::Float;
    v.floatValue = value;
    Put(key, std::move(v));
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    PrefValue v;
    v.type = PrefType::String;
    v.stringValue.assign(value);
    Put(key, std::move(v));
}

const PrefValue* Preferences::Find(std::string_view key, PrefType type) const {
    auto it = values.find(key);
    if (it == values.end() || it->second.type != type) return nullptr;
    return &it->second;
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    const PrefValue* v = Find(key, PrefType::Int);
    return v ? v->intValue : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    const PrefValue* v = Find(key, PrefType::Float);
    return v ? v->floatValue : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    const PrefValue* v = Find(key, PrefType::String);
    return v ? v->stringValue : std::string(defaultValue);
}

bool Preferences::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

void Preferences::DeleteKey(std::string_view key) {
    auto it = values.find(key);
    if (it == values.end()) return;
    values.erase(it);
    if (dirty.find(key) == dirty.end()) dirty.emplace(key);
}

void Preferences::DeleteAll() {
    values.clear();
    // Earlier marks are covered by the clear. Keys set afterwards are marked anew: DeleteAll
    // followed by SetInt("a", 1) makes Save pass clearPending as true with one change, and the
    // clear is applied before it.
    dirty.clear();
    clearPending = true;
}

bool Preferences::Save() {
    if (!isDirty()) return true;
    std::vector<PrefChange> changes;
    changes.reserve(dirty.size());
    for (const std::string& key : dirty) {
        auto it = values.find(key);
        // The change borrows the key from dirty and the value from values, so neither container
        // may be altered until Write returns.
        changes.push_back(PrefChange{key, it == values.end() ? nullptr : &it->second});
    }
    if (!store->Write(clearPending, changes)) {
        // One line per run of failures, not one per flush.
        if (!lastFlushFailed) {
            Log::Error(Str("Preferences: could not write ", changes.size(), " changed keys to ", store->Describe(),
                           "; they stay in memory and the next flush tries again"));
        }
        lastFlushFailed = true;
        return false;
    }
    if (lastFlushFailed) Log::Info(Str("Preferences: writing to ", store->Describe(), " works again"));
    lastFlushFailed = false;
    dirty.clear();
    clearPending = false;
    return true;
}

}  // namespace engine
