/*
 * Makes the input components known to the engine's global type registry, each under a fixed
 * string, after registering the value kind for SwipeData.
 */
#include "framework/input/InputTypeRegistration.h"

#include "engine/events/EventKinds.h"
#include "engine/reflect/TypeRegistry.h"
#include "framework/input/InputHandler.h"
#include "framework/input/InputManager.h"
#include "framework/input/InputManager_PlayerMovementTest.h"
#include "framework/input/JoystickHandler.h"
#include "framework/input/JoystickManager.h"
#include "framework/input/MovementDetector.h"
#include "framework/input/SwipeDetector.h"

namespace Quorvel::Utility {

void RegisterInputTypes() {
    engine::RegisterValueKind<SwipeData>("SwipeData");
    engine::TypeRegistry& r = engine::TypeRegistry::Global();
    // The string is the registered name, separate from the C++ class name: renaming a class does
    // not change it, but editing the string does.
    r.Register<InputHandler>("InputHandler");
    r.Register<InputManager>("InputManager");
    r.Register<JoystickManager>("JoystickManager");
    r.Register<JoystickHandler>("JoystickHandler");
    r.Register<MovementDetector>("MovementDetector");
    r.Register<SwipeDetector>("SwipeDetector");
    r.Register<InputManager_PlayerMovementTest>("InputManager_PlayerMovementTest");
}

}  // namespace Quorvel::Utility
