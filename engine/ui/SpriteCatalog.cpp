/*
 * Keeps one process-wide table of sprite sizes; looking up an unknown name gives no value, not
 * zero.
 */
#include "engine/ui/SpriteCatalog.h"

namespace engine {

SpriteCatalog& SpriteCatalog::Global() {
    static SpriteCatalog catalog;
    return catalog;
}

std::optional<Vector2> SpriteCatalog::Size(std::string_view name) const {
    auto it = sizes.find(std::string(name));
    if (it == sizes.end()) return std::nullopt;
    return it->second;
}

}  // namespace engine
