/*
 * Holds one process-wide map from C++ type to registered name; registering a type again replaces
 * its name, and an unknown type gives null so callers can fall back.
 */
#include "engine/core/TypeNames.h"

#include <mutex>
#include <unordered_map>

namespace engine {
namespace {
std::unordered_map<std::type_index, std::string>& Names() {
    static std::unordered_map<std::type_index, std::string> names;
    return names;
}
}  // namespace

void SetRegisteredTypeName(std::type_index type, std::string fullName) { Names()[type] = std::move(fullName); }

const std::string* RegisteredTypeName(std::type_index type) {
    auto& names = Names();
    auto it = names.find(type);
    return it == names.end() ? nullptr : &it->second;
}

}  // namespace engine
