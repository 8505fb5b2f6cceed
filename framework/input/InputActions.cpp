/*
 * Writes an axis variable from a fixed number or a joystick's axis.
 */
#include "framework/input/InputActions.h"

namespace Quorvel::Utility {

namespace {
void Write(const engine::Ref<engine::SharedVariable<float>>& target, float value) {
    // An unassigned target is passed over.
    if (auto* variable = target.Get()) variable->SetValue(value);
}
}  // namespace

void InputAction::Update() { Write(floatToChange, valueToSet); }

void InputActionHorizontalJoystick::Update() {
    // Without a joystick the variable keeps its last value; nothing writes 0.
    if (engine::Joystick* stick = valueToSet.Get()) Write(floatToChange, stick->Horizontal());
}

void InputActionVerticalJoystick::Update() {
    if (engine::Joystick* stick = valueToSet.Get()) Write(floatToChange, stick->Vertical());
}

}  // namespace Quorvel::Utility
