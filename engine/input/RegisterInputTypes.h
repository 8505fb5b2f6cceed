#pragma once

namespace engine {

/// Registers the input module's authored types. Input has none of its own today (the on-screen
/// joystick is a UI control); the game calls it with every module's so that it stays one list.
void RegisterInputTypes();

}  // namespace engine
