#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Asset.h"

namespace engine {

/// An object tree authored in content/templates/ (the object format of scenes, one root),
/// kept as its parsed JSON and built anew by each Instantiate. Lives in the AssetRegistry under
/// its file name, so fields hold templates as `Ref<Template>` authored by name.
class Template final : public Asset {
public:
    Template();
    /// `file` is the display name used in error messages.
    Template(std::string file, nlohmann::json root);
    ~Template() override;

    const std::string& file() const { return sourceFile; }
    const nlohmann::json& root() const { return *rootObject; }

private:
    std::string sourceFile;
    std::shared_ptr<const nlohmann::json> rootObject;
};

}  // namespace engine
