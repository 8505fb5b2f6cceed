#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// The names of the 32 object layers, shared by the whole program; the game sets its own
/// at start-up. Layer 0 is "Default" and layer 2 "Ignore Raycast".
class LayerMask {
public:
    static constexpr int LayerCount = 32;

    /// -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    /// Empty for an unnamed or out-of-range layer.
    static const std::string& LayerToName(int layer);
    /// False (with an error in the log) for a layer outside 0 to 31.
    static bool SetLayerName(int layer, std::string name);
    /// The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
