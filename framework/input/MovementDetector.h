#pragma once

#include <map>
#include <memory>

#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/SharedVariable.h"
#include "engine/ui/Joystick.h"
#include "framework/input/InputActions.h"
#include "framework/input/InputTypes.h"

namespace Quorvel::Utility {

/// Maps touches to two axis values by the authored action flags. The handler maps are built
/// once, before the first frame; a switch on press or release takes effect from the next frame.
class MovementDetector final : public engine::Component {
public:
    engine::Ref<engine::SharedVariable<float>> horizontal;
    engine::Ref<engine::SharedVariable<float>> vertical;
    engine::Ref<engine::SharedVariable<bool>> allowInput;
    HorizontalAction horizontalActions = HorizontalAction::None;
    VerticalAction verticalActions = VerticalAction::None;
    engine::JoystickType joystickType = engine::JoystickType::Fixed;
    engine::Ref<engine::Template> joyStickTemplate;
    /// The joystick object, assigned in the scene.
    engine::Ref<engine::GameObject> currentInstantiatedJoyStick;
    /// Cloned when the scene has no canvas.
    engine::Ref<engine::Template> canvasForJoyStick;

    std::shared_ptr<IActionHandler> CurrentHorizontalAction;
    std::shared_ptr<IActionHandler> CurrentVerticalAction;

    // Run when the flags or the mode are edited; they change only the joystick, never the maps.
    void OnHorizontalActionsChanged();
    void OnVerticalActionsChanged();
    void OnJoystickTypeChanged();
    void InstantiateJoyStick();

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Joystick* Stick() const;
    void UpdateJoystickAxis(bool wanted, engine::AxisOptions axis);

    std::map<TypeOfUpdateAction, std::shared_ptr<IActionHandler>> horizontalHandlers;
    std::map<TypeOfUpdateAction, std::shared_ptr<IActionHandler>> verticalHandlers;
};

}  // namespace Quorvel::Utility
