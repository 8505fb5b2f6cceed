#pragma once

#include "engine/core/Ref.h"
#include "engine/events/SharedVariable.h"
#include "engine/ui/Joystick.h"

namespace Quorvel::Utility {

/// One axis behaviour of MovementDetector: each Update writes the axis variable.
class IActionHandler {
public:
    virtual ~IActionHandler() = default;
    virtual void Update() = 0;
};

class InputAction : public IActionHandler {
public:
    InputAction(engine::Ref<engine::SharedVariable<float>> target, float value)
        : floatToChange(target), valueToSet(value) {}
    void Update() override;

    engine::Ref<engine::SharedVariable<float>> floatToChange;
    float valueToSet = 0.0f;
};

/// Writes 0; the axis has no behaviour for that moment.
class NullAction final : public InputAction {
public:
    explicit NullAction(engine::Ref<engine::SharedVariable<float>> target) : InputAction(target, 0.0f) {}
};

/// The joystick's raw x, snapped when its horizontal snap is on.
class InputActionHorizontalJoystick final : public IActionHandler {
public:
    InputActionHorizontalJoystick(engine::Ref<engine::SharedVariable<float>> target,
                                  engine::Ref<engine::Joystick> stick)
        : floatToChange(target), valueToSet(stick) {}
    void Update() override;

    engine::Ref<engine::SharedVariable<float>> floatToChange;
    engine::Ref<engine::Joystick> valueToSet;
};

/// The joystick's raw y, snapped when its vertical snap is on.
class InputActionVerticalJoystick final : public IActionHandler {
public:
    InputActionVerticalJoystick(engine::Ref<engine::SharedVariable<float>> target, engine::Ref<engine::Joystick> stick)
        : floatToChange(target), valueToSet(stick) {}
    void Update() override;

    engine::Ref<engine::SharedVariable<float>> floatToChange;
    engine::Ref<engine::Joystick> valueToSet;
};

}  // namespace Quorvel::Utility
