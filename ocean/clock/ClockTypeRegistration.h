#pragma once

namespace ocean {

/// Registers the clock services: "ocean.InternetTimeManager", "ocean.TimersInGame".
void RegisterClockTypes();

}  // namespace ocean
