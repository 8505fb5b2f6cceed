#pragma once

#include <unordered_map>

#include "engine/core/Object.h"

namespace engine {

/// Where references into a copied hierarchy go: original object or component to its copy.
using CopyMap = std::unordered_map<const Object*, Object*>;

/// Copies every authored field of `source` into `target`, an object of the same type, through
/// the one field list both share. References to keys of `remap` point to the mapped copies;
/// every other reference keeps its target. Action lists copy their bindings, not code listeners.
void CopyFields(Object& source, Object& target, const CopyMap& remap);

}  // namespace engine
