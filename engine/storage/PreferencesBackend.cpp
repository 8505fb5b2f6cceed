/*
 * Names the value types for storage and provides a backend that copies its rows out on load and
 * applies changes to them in order on write.
 */
#include "engine/storage/PreferencesBackend.h"

namespace engine {

const char* PrefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        case PrefType::String:
            return "string";
    }
    return "int";
}

bool MemoryPreferencesBackend::Load(PrefMap& into) {
    into = rows;
    return true;
}

bool MemoryPreferencesBackend::Write(bool clearFirst, std::span<const PrefChange> changes) {
    // Refusing before anything is touched leaves the rows and the transaction count as they were,
    // which keeps the all-or-nothing rule.
    if (failWrites) return false;
    ++transactions;
    if (clearFirst) rows.clear();
    for (const PrefChange& change : changes) {
        if (change.value) {
            rows.insert_or_assign(std::string(change.key), *change.value);
        } else if (auto it = rows.find(change.key); it != rows.end()) {
            rows.erase(it);
        }
    }
    return true;
}

}  // namespace engine
