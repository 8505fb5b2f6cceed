#pragma once

#include <string>
#include <typeindex>

namespace engine {

/// The bridge between Object::TypeName and the type registry: the registry records
/// each registered type's full name here, so the core needs no reflection headers.
void SetRegisteredTypeName(std::type_index type, std::string fullName);
const std::string* RegisteredTypeName(std::type_index type);

}  // namespace engine
