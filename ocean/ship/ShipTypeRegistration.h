#pragma once

namespace ocean {

/// Registers the ship's component types under their own names ("ocean.ShipManager", ...); safe
/// to call twice.
void RegisterShipTypes();

}  // namespace ocean
