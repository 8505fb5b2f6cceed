#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {

/// A data asset: settings records, event channels, shared variables. Assets live in the
/// AssetRegistry by unique name, are enabled in load order at start-up and disabled at shutdown.
class Asset : public Object {
public:
    const std::string& name() const { return assetName; }
    void SetName(std::string value) { assetName = std::move(value); }

    /// After every asset of the registry is loaded and its references resolved.
    virtual void OnEnable() {}
    virtual void OnDisable() {}

private:
    std::string assetName;
};

}  // namespace engine
