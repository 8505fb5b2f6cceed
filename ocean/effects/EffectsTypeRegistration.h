#pragma once

namespace ocean {

/// Registers the radar, hose, trail and world-effect component types under their own names
/// ("ocean.RadarManager", ...); safe to call twice.
void RegisterEffectsTypes();

}  // namespace ocean
