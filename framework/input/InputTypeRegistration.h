#pragma once

namespace Quorvel::Utility {

/// Registers the steering, touch and swipe components under their own names ("InputHandler",
/// ...) and the SwipeData channel kinds; safe to call twice.
void RegisterInputTypes();

}  // namespace Quorvel::Utility
