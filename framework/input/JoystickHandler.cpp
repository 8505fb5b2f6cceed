/*
 * Switches the joystick between its starting scale and a mini-game scale.
 */
#include "framework/input/JoystickHandler.h"

#include "engine/core/Transform.h"

namespace Quorvel::Utility {

void JoystickHandler::Awake() {
    // Must be read before Show, which writes it back.
    originalScale = transform().localScale();
    Show();
}

// Scales from the original, so repeated calls do not compound: 2 at 0.5 stays 1.
void JoystickHandler::HandleMinigame() { transform().SetLocalScale(originalScale * miniGameScale); }

void JoystickHandler::Show() { transform().SetLocalScale(originalScale); }

void JoystickHandler::Reflect(engine::Reflector& r) {
    r.Field("images", images);
    r.Field("showAlpha", showAlpha);
    r.Field("miniGameAlpha", miniGameAlpha);
    r.Field("miniGameScale", miniGameScale);
    r.Method("HandleMinigame", &JoystickHandler::HandleMinigame);
    r.Method("Show", &JoystickHandler::Show);
}

}  // namespace Quorvel::Utility
