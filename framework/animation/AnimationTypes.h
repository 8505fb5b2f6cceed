#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/reflect/Reflector.h"
#include "engine/tween/Ease.h"

namespace Quorvel::Utility {

/// How an element pops in or out.
enum class PopOptions { DefaultScale = 0, Fade = 1, CustomAnimation = 2 };
enum class AnimationType { Move = 0, Rotate = 1, Scale = 2, Fade = 3 };
enum class AnimationMode { Absolute = 0, Relative = 1 };

/// Which vector components an element's start and end values touch.
struct AnimationAxis {
    static constexpr int X = 1;
    static constexpr int Y = 2;
    static constexpr int Z = 4;
};

/// One property tween of an authored animation.
struct AnimationElement {
    AnimationType type = AnimationType::Move;
    AnimationMode mode = AnimationMode::Absolute;
    /// AnimationAxis flags; unflagged components keep their current value.
    int axis = AnimationAxis::X | AnimationAxis::Y | AnimationAxis::Z;
    engine::Vector3 startValue;
    float startFloatValue = 0.0f;
    bool startFromCurrent = false;
    engine::Vector3 endValue;
    float endFloatValue = 0.0f;
    bool endToCurrent = false;
    engine::Ease ease = engine::Ease::Unset;

    void Reflect(engine::Reflector& r);
};

/// An authored animation: its elements all start together and last `duration` seconds.
struct Animation {
    float duration = 0.0f;
    std::vector<AnimationElement> elements;

    void Reflect(engine::Reflector& r);
};

/// The value a flagged axis gives: `value` itself, or `current` offset by it.
engine::Vector3 ApplyAxes(engine::Vector3 current, engine::Vector3 value, int axis, AnimationMode mode);

}  // namespace Quorvel::Utility

ENGINE_REFLECT_ENUM(Quorvel::Utility::PopOptions, "PopOptions", {0, "DefaultScale"}, {1, "Fade"},
                    {2, "CustomAnimation"});
ENGINE_REFLECT_ENUM(Quorvel::Utility::AnimationType, "AnimationType", {0, "Move"}, {1, "Rotate"}, {2, "Scale"},
                    {3, "Fade"});
ENGINE_REFLECT_ENUM(Quorvel::Utility::AnimationMode, "AnimationMode", {0, "Absolute"}, {1, "Relative"});
