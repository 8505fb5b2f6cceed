#pragma once

namespace Quorvel::Utility {

/// Registers the service and timing components: "TimerHandler", "Invoker",
/// "QV_RegisterToInstanceLocator", "QV_LifecycleHookedEvent".
void RegisterServiceTypes();

}  // namespace Quorvel::Utility
