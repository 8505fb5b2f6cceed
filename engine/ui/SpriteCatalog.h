#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"

namespace engine {

/// Pixel sizes of sprites by name, filled by whoever loads them (content or the renderer),
/// so that layout and aspect fitting work without any texture loaded.
class SpriteCatalog {
public:
    static SpriteCatalog& Global();
    void SetSize(std::string name, Vector2 pixels) { sizes[std::move(name)] = pixels; }
    std::optional<Vector2> Size(std::string_view name) const;
    void Clear() { sizes.clear(); }

private:
    std::unordered_map<std::string, Vector2> sizes;
};

}  // namespace engine
