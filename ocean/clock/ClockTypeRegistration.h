#pragma once

namespace ocean {

/// Registers the clock services: "InternetTimeManager", "TimersInGame".
void RegisterClockTypes();

}  // namespace ocean
