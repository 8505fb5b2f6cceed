#pragma once

namespace Quorvel::Utility {

/// Registers "QV_UtilityAnimations" and "QV_Sequence". Safe to call more than once.
void RegisterAnimationTypes();

}  // namespace Quorvel::Utility
