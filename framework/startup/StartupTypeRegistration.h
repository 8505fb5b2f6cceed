#pragma once

namespace Quorvel::Utility {

/// Registers the loader, render-scale, collector and frame-rate label components as
/// "Quorvel.Utility.<name>"; safe to call twice.
void RegisterStartupTypes();

}  // namespace Quorvel::Utility
