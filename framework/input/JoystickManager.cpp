/*
 * Creates an on-screen joystick under a canvas and publishes its direction each frame. Init finds
 * or clones a canvas, clones the joystick and records both its root and its Joystick component;
 * Update reads the component, and Clean destroys the root. Only Init sets the root reference,
 * which is how Clean tells a joystick made here from one assigned in the scene.
 */
#include "framework/input/JoystickManager.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "framework/format/SceneObjectUtils.h"

namespace Quorvel::Utility {

// Covers a joystick assigned in the scene; one made by Init gets its mode there.
void JoystickManager::Awake() { OnJoystickTypeChanged(); }

void JoystickManager::OnJoystickTypeChanged() {
    if (engine::Joystick* stick = currentInstantiatedJoyStick.Get()) stick->SetMode(joystickType);
}

void JoystickManager::Init() {
    // A joystick already present, assigned or made earlier, is kept, so a repeated Init adds no
    // second one.
    if (currentInstantiatedJoyStick) return;
    engine::Canvas* canvas = world().FindObjectOfType<engine::Canvas>();
    if (!canvas) {
        if (engine::Template* canvasTemplate = canvasForJoyStick.Get()) {
            if (engine::GameObject* made = SceneObjectUtils::Instantiate(*canvasTemplate))
                canvas = made->GetComponentInChildren<engine::Canvas>(true);
        }
    }
    engine::Template* stickTemplate = joyStickTemplate.Get();
    if (!canvas || !stickTemplate) {
        engine::Log::Error(
            engine::Str("[QV] JoystickManager on '", name(),
                        "': ", canvas ? "no joystick template" : "no canvas in the scene and no canvas template",
                        "; no joystick is created"));
        return;
    }
    engine::GameObject* made = SceneObjectUtils::Instantiate(*stickTemplate);
    if (!made) return;
    engine::Joystick* stick = made->GetComponentInChildren<engine::Joystick>(true);
    if (!stick) {
        engine::Log::Error(engine::Str("[QV] JoystickManager on '", name(), "': template '", stickTemplate->name(),
                                       "' carries no joystick"));
        // No member refers to this clone yet, so Clean could not find it later.
        world().Destroy(*made);
        return;
    }
    made->SetParent(&canvas->gameObject());
    // Set after parenting and in world terms, so the pose does not depend on the canvas's own
    // transform.
    made->transform().SetPositionAndRotation(engine::Vector3::zero(), engine::Quaternion::identity());
    madeJoystick = made;
    currentInstantiatedJoyStick = stick;
    stick->SetMode(joystickType);
}

void JoystickManager::Clean() {
    // A joystick assigned in the scene is not this manager's to remove.
    engine::GameObject* made = madeJoystick.Get();
    if (!made) return;
    world().Destroy(*made);
    madeJoystick.Reset();
    // Cleared at once, so that a following Init does not take the old joystick for a present one.
    currentInstantiatedJoyStick.Reset();
}

void JoystickManager::Update() {
    engine::Joystick* stick = currentInstantiatedJoyStick.Get();
    engine::SharedVariable<engine::Vector2>* value = direction.Get();
    // Without a joystick the value keeps its last direction.
    if (stick && value) value->SetValue(stick->Direction());
}

void JoystickManager::Reflect(engine::Reflector& r) {
    r.Field("joyStickTemplate", joyStickTemplate);
    r.Field("currentInstantiatedJoyStick", currentInstantiatedJoyStick);
    r.Field("canvasForJoyStick", canvasForJoyStick);
    r.Field("joystickType", joystickType);
    r.Field("direction", direction);
    r.Method("Init", &JoystickManager::Init);
    r.Method("Clean", &JoystickManager::Clean);
    r.Method("OnJoystickTypeChanged", &JoystickManager::OnJoystickTypeChanged);
}

}  // namespace Quorvel::Utility
