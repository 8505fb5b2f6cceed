#pragma once

#include <string>

#include "engine/content/JsonFieldReader.h"

namespace engine {

class AssetRegistry;

/// An asset reference by name, checked against the field's declared type.
bool ResolveAssetName(const AssetRegistry* registry, const std::string& name, const ReferenceRequest& request,
                      Ref<Object>& out, std::string& error);

}  // namespace engine
