#pragma once

namespace ocean {

/// Registers the ship's tank, drilling and boat-visual types under their own names; safe to
/// call twice.
void RegisterShipTankTypes();

}  // namespace ocean
