/*
 * Keeps one program-wide table of layer names and turns names into layer numbers and bit masks.
 * Each function reads or writes the same table, so a renamed layer changes later lookups at once.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::array<std::string, LayerMask::LayerCount>& Names() {
    static std::array<std::string, LayerMask::LayerCount> names = [] {
        std::array<std::string, LayerMask::LayerCount> n;
        n[0] = "Default";
        n[2] = "Ignore Raycast";
        return n;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this an empty name would match the first of
    // them.
    if (name.empty()) return -1;
    auto& names = Names();
    for (int i = 0; i < LayerCount; ++i) {
        if (names[i] == name) return i;
    }
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    // Gives the returned reference something that outlives the call.
    static const std::string empty;
    if (layer < 0 || layer >= LayerCount) return empty;
    return Names()[layer];
}

bool LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= LayerCount) {
        Log::Error(Str("Layer ", layer, " is outside 0 to ", LayerCount - 1, "; name '", name, "' not set"));
        return false;
    }
    Names()[layer] = std::move(name);
    return true;
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        // The shift is unsigned so that layer 31 works too. Layers 0 and 2 give 1 | 4 = 5.
        if (layer >= 0) mask |= static_cast<int>(1u << layer);
    }
    return mask;
}

}  // namespace engine
