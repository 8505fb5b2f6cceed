#pragma once

namespace ocean {

/// Registers the port's component types with the global type registry.
void RegisterPortTypes();

}  // namespace ocean
