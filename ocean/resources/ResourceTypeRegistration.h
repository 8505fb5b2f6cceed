#pragma once

namespace ocean {

/// Registers the resource registry asset, the HUD counter and the requirement widgets as "ocean.<Name>".
void RegisterResourceTypes();

}  // namespace ocean
