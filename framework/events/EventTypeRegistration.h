#pragma once

namespace Quorvel::Utility::Events {

/// Registers the platform's event kinds and every child event and relay component of the
/// framework under "Quorvel.Utility.Events.<class>".
void RegisterEventTypes();

}  // namespace Quorvel::Utility::Events
