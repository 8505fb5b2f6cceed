#pragma once

#include "app/CommandLine.h"

namespace app {

/// The game in a window: SDL2 with an OpenGL 3.3 core context, the SDL2_mixer sound, mouse,
/// touch and keys fed to the engine's input, minimise and focus as the application's pause and
/// focus, the close button as quit, 60 frames per second with vertical sync off. Returns the
/// exit code.
int RunWindowed(const Options& options);

/// The headless run with text measured by the window's font (SDL2_ttf, no video), so layout
/// comes out as it does in the window. Without the font it measures by the built-in estimate.
int RunHeadlessWithFonts(const Options& options);

}  // namespace app
