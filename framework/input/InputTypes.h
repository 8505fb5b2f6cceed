#pragma once

#include "engine/reflect/Reflector.h"

namespace Quorvel::Utility {

enum class InputType { Touch = 0, Joystick = 1 };

/// Bit flags; the first matching rule of MovementDetector decides.
enum class HorizontalAction {
    None = 0,
    AlwaysLeft = 2,
    AlwaysRight = 4,
    RightOnTouchDown = 8,
    LeftOnTouchDown = 16,
    JoyStick = 32
};
/// Bit flags. BackwardOnTouchUp acts while the touch is held, like LeftOnTouchDown.
enum class VerticalAction {
    None = 0,
    AlwaysForward = 2,
    AlwaysBackward = 4,
    ForwardOnTouchDown = 8,
    BackwardOnTouchUp = 16,
    JoyStick = 32
};

enum class TypeOfUpdateAction { OnUpdate = 0, OnMouseDown = 1, OnMouseUp = 2 };

enum class SwipeDirection { Up = 0, Down = 1, Left = 2, Right = 3 };

/// What both steering managers offer the handler that creates them.
class IInputManager {
public:
    virtual ~IInputManager() = default;
    virtual void Init() = 0;
    virtual void Clean() = 0;
};

/// Flag helpers of the action enums; `ToogleFlag` keeps the name the scenes know.
class Extension {
public:
    template <class E>
    static E SetFlag(E a, E b) {
        return static_cast<E>(static_cast<int>(a) | static_cast<int>(b));
    }
    template <class E>
    static E UnsetFlag(E a, E b) {
        return static_cast<E>(static_cast<int>(a) & ~static_cast<int>(b));
    }
    template <class E>
    static bool HasFlag(E a, E b) {
        return (static_cast<int>(a) & static_cast<int>(b)) == static_cast<int>(b);
    }
    template <class E>
    static E ToogleFlag(E a, E b) {
        return static_cast<E>(static_cast<int>(a) ^ static_cast<int>(b));
    }
};

}  // namespace Quorvel::Utility

ENGINE_REFLECT_ENUM(Quorvel::Utility::InputType, "InputType", {0, "Touch"}, {1, "Joystick"});
ENGINE_REFLECT_ENUM(Quorvel::Utility::HorizontalAction, "HorizontalAction", {0, "None"}, {2, "AlwaysLeft"},
                    {4, "AlwaysRight"}, {8, "RightOnTouchDown"}, {16, "LeftOnTouchDown"}, {32, "JoyStick"});
ENGINE_REFLECT_ENUM(Quorvel::Utility::VerticalAction, "VerticalAction", {0, "None"}, {2, "AlwaysForward"},
                    {4, "AlwaysBackward"}, {8, "ForwardOnTouchDown"}, {16, "BackwardOnTouchUp"}, {32, "JoyStick"});
ENGINE_REFLECT_ENUM(Quorvel::Utility::TypeOfUpdateAction, "TypeOfUpdateAction", {0, "OnUpdate"}, {1, "OnMouseDown"},
                    {2, "OnMouseUp"});
ENGINE_REFLECT_ENUM(Quorvel::Utility::SwipeDirection, "SwipeDirection", {0, "Up"}, {1, "Down"}, {2, "Left"},
                    {3, "Right"});
