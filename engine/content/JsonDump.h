#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"

namespace engine {

class GameObject;

/// An object's authored fields as JSON, in the authored format: for tests and debugging.
nlohmann::json DumpFields(Object& object);

/// An object's state: name, tag, layer, active, transform (position, Euler rotation, scale),
/// components with their type, enabled flag and fields, and children. References are written as
/// the target's path ("Ship/Hull"), "path:type" for a component, the name for an asset, or null.
nlohmann::json DumpObject(GameObject& object);

nlohmann::json DumpReference(const Ref<Object>& reference);

}  // namespace engine
