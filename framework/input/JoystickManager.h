#pragma once

#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/events/SharedVariable.h"
#include "engine/ui/Joystick.h"
#include "framework/input/InputTypes.h"

namespace Quorvel::Utility {

/// Joystick steering: the direction value is the on-screen joystick's direction, written
/// every frame. The joystick lives under a canvas, outside the manager.
class JoystickManager final : public engine::Component, public IInputManager {
public:
    engine::Ref<engine::Template> joyStickTemplate;
    engine::Ref<engine::Joystick> currentInstantiatedJoyStick;
    /// Cloned when the scene has no canvas.
    engine::Ref<engine::Template> canvasForJoyStick;
    engine::JoystickType joystickType = engine::JoystickType::Fixed;
    engine::Ref<engine::SharedVariable<engine::Vector2>> direction;

    /// Creates the joystick when there is none.
    void Init() override;
    /// Destroys the joystick this manager made, so that the next manager starts alone.
    void Clean() override;
    void OnJoystickTypeChanged();

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void Update() override;

private:
    /// The root of the joystick clone that Init made; empty for a joystick assigned in the scene.
    engine::Ref<engine::GameObject> madeJoystick;
};

}  // namespace Quorvel::Utility
