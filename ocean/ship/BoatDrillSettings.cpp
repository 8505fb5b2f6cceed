/*
 * Picks a list entry by the shared boat level, used directly as a zero-based index and not clamped
 * to the nearest entry.
 */
#include "ocean/ship/BoatDrillSettings.h"

namespace ocean {

const BoatDrillSettings* DrillAnimationSceneSettings::GetDrillSettings() const {
    const auto* level = currentBoatLevel.Get();
    // An unset level variable counts as level 0.
    const int index = level ? level->Value() : 0;
    if (index < 0 || static_cast<size_t>(index) >= BoatDrillSettings.size()) return nullptr;
    return &BoatDrillSettings[static_cast<size_t>(index)];
}

void DrillAnimationSceneSettings::Reflect(engine::Reflector& r) {
    Asset::Reflect(r);
    r.Field("BoatDrillSettings", BoatDrillSettings);
    r.Field("currentBoatLevel", currentBoatLevel);
}

}  // namespace ocean
