#pragma once

namespace Quorvel::Utility {

/// Registers the framework's log-colour asset as "Quorvel.Utility.QV_Preferences"; safe to call twice.
void RegisterFormatTypes();

}  // namespace Quorvel::Utility
