/*
 * Drives two axis variables from flag-based rules, with one current handler for each axis. Start
 * turns the flags into a pair of handlers per axis, one for the normal state and one for a held
 * touch; Update runs the current ones and swaps them on press and release. The handlers write to
 * the shared variables themselves, so this code only chooses which one runs. The change methods
 * alter the joystick's axes and mode and leave the handlers that Start built as they are.
 */
#include "framework/input/MovementDetector.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "framework/format/SceneObjectUtils.h"

namespace Quorvel::Utility {

namespace {
using Handler = std::shared_ptr<IActionHandler>;

// NullAction derives from InputAction, so the real type is checked; a plain InputAction with the
// value 0 does not count as null.
bool IsNull(const Handler& handler) { return !handler || dynamic_cast<NullAction*>(handler.get()) != nullptr; }
}  // namespace

engine::Joystick* MovementDetector::Stick() const {
    engine::GameObject* object = currentInstantiatedJoyStick.Get();
    return object ? object->GetComponentInChildren<engine::Joystick>(true) : nullptr;
}

void MovementDetector::Start() {
    using H = HorizontalAction;
    using V = VerticalAction;
    engine::Joystick* stick = Stick();

    Handler hUpdate;
    // The first match wins, and the touch rules further down are chosen separately. Flags of 10
    // (AlwaysLeft 2 plus RightOnTouchDown 8) write -1 normally and 1 while the touch is held.
    if (Extension::HasFlag(horizontalActions, H::AlwaysLeft)) {
        hUpdate = std::make_shared<InputAction>(horizontal, -1.0f);
    } else if (Extension::HasFlag(horizontalActions, H::AlwaysRight)) {
        hUpdate = std::make_shared<InputAction>(horizontal, 1.0f);
    } else if (Extension::HasFlag(horizontalActions, H::JoyStick) && stick) {
        hUpdate = std::make_shared<InputActionHorizontalJoystick>(horizontal, stick);
        // Adds to the axes already on, so that one joystick can serve both.
        stick->SetAxisOptions(stick->axisOptions | engine::AxisOptions::Horizontal);
    } else {
        // Also reached when the JoyStick flag is set but there is no joystick; the axis is then
        // written as 0.
        hUpdate = std::make_shared<NullAction>(horizontal);
    }
    Handler hDown;
    if (Extension::HasFlag(horizontalActions, H::RightOnTouchDown)) {
        hDown = std::make_shared<InputAction>(horizontal, 1.0f);
    } else if (Extension::HasFlag(horizontalActions, H::LeftOnTouchDown)) {
        hDown = std::make_shared<InputAction>(horizontal, -1.0f);
    } else {
        hDown = std::make_shared<NullAction>(horizontal);
    }

    Handler vUpdate;
    if (Extension::HasFlag(verticalActions, V::AlwaysForward)) {
        vUpdate = std::make_shared<InputAction>(vertical, 1.0f);
    } else if (Extension::HasFlag(verticalActions, V::AlwaysBackward)) {
        vUpdate = std::make_shared<InputAction>(vertical, -1.0f);
    } else if (Extension::HasFlag(verticalActions, V::JoyStick) && stick) {
        vUpdate = std::make_shared<InputActionVerticalJoystick>(vertical, stick);
        stick->SetAxisOptions(stick->axisOptions | engine::AxisOptions::Vertical);
    } else {
        vUpdate = std::make_shared<NullAction>(vertical);
    }
    Handler vDown;
    if (Extension::HasFlag(verticalActions, V::ForwardOnTouchDown)) {
        vDown = std::make_shared<InputAction>(vertical, 1.0f);
    } else if (Extension::HasFlag(verticalActions, V::BackwardOnTouchUp)) {
        vDown = std::make_shared<InputAction>(vertical, -1.0f);
    } else {
        vDown = std::make_shared<NullAction>(vertical);
    }

    horizontalHandlers = {{TypeOfUpdateAction::OnUpdate, hUpdate}, {TypeOfUpdateAction::OnMouseDown, hDown}};
    verticalHandlers = {{TypeOfUpdateAction::OnUpdate, vUpdate}, {TypeOfUpdateAction::OnMouseDown, vDown}};
    CurrentHorizontalAction = hUpdate;
    CurrentVerticalAction = vUpdate;
    if (stick) stick->SetMode(joystickType);
}

void MovementDetector::Update() {
    engine::SharedVariable<bool>* allowed = allowInput.Get();
    // While input is not allowed nothing is written, so the axis variables keep their last values
    // rather than fall to 0.
    if (!allowed || !allowed->Value()) return;
    // The handlers run before the pointer is read, so a press or release shows in the axis values
    // from the next Update on.
    if (CurrentHorizontalAction) CurrentHorizontalAction->Update();
    if (CurrentVerticalAction) CurrentVerticalAction->Update();

    engine::Input& input = engine::Input::Of(world());
    if (input.GetPointerDown()) {
        const Handler& h = horizontalHandlers[TypeOfUpdateAction::OnMouseDown];
        const Handler& v = verticalHandlers[TypeOfUpdateAction::OnMouseDown];
        // A null touch handler is passed over so that the normal one goes on: a joystick axis
        // without a touch rule keeps steering during the press instead of dropping to 0.
        if (!IsNull(h)) CurrentHorizontalAction = h;
        if (!IsNull(v)) CurrentVerticalAction = v;
    } else if (input.GetPointerUp()) {
        // Restores both axes, including one that the press left unchanged.
        CurrentHorizontalAction = horizontalHandlers[TypeOfUpdateAction::OnUpdate];
        CurrentVerticalAction = verticalHandlers[TypeOfUpdateAction::OnUpdate];
    }
}

void MovementDetector::InstantiateJoyStick() {
    if (world().FindObjectOfType<engine::Canvas>()) return;
    if (engine::Template* canvasTemplate = canvasForJoyStick.Get()) SceneObjectUtils::Instantiate(*canvasTemplate);
}

void MovementDetector::UpdateJoystickAxis(bool wanted, engine::AxisOptions axis) {
    if (wanted) {
        InstantiateJoyStick();
        if (engine::Joystick* stick = Stick()) stick->SetAxisOptions(stick->axisOptions | axis);
        return;
    }
    engine::Joystick* stick = Stick();
    if (!stick) return;
    // Only this axis is taken off: from both axes, removing Horizontal leaves Vertical and the
    // joystick stays; removing Vertical as well leaves None, and the joystick object is destroyed.
    stick->SetAxisOptions(engine::WithoutAxis(stick->axisOptions, axis));
    if (stick->axisOptions == engine::AxisOptions::None) {
        if (engine::GameObject* object = currentInstantiatedJoyStick.Get()) world().Destroy(*object);
        // Reset at once, so that Stick() returns nullptr from here on.
        currentInstantiatedJoyStick.Reset();
    }
}

void MovementDetector::OnHorizontalActionsChanged() {
    UpdateJoystickAxis(Extension::HasFlag(horizontalActions, HorizontalAction::JoyStick),
                       engine::AxisOptions::Horizontal);
}

void MovementDetector::OnVerticalActionsChanged() {
    UpdateJoystickAxis(Extension::HasFlag(verticalActions, VerticalAction::JoyStick), engine::AxisOptions::Vertical);
}

void MovementDetector::OnJoystickTypeChanged() {
    if (engine::Joystick* stick = Stick()) stick->SetMode(joystickType);
}

void MovementDetector::Reflect(engine::Reflector& r) {
    r.Field("horizontal", horizontal);
    r.Field("vertical", vertical);
    r.Field("allowInput", allowInput);
    r.Field("horizontalActions", horizontalActions);
    r.Field("verticalActions", verticalActions);
    r.Field("joystickType", joystickType);
    r.Field("joyStickTemplate", joyStickTemplate);
    r.Field("currentInstantiatedJoyStick", currentInstantiatedJoyStick);
    r.Field("canvasForJoyStick", canvasForJoyStick);
    r.Method("OnHorizontalActionsChanged", &MovementDetector::OnHorizontalActionsChanged);
    r.Method("OnVerticalActionsChanged", &MovementDetector::OnVerticalActionsChanged);
    r.Method("OnJoystickTypeChanged", &MovementDetector::OnJoystickTypeChanged);
}

}  // namespace Quorvel::Utility
