#pragma once

#include "engine/reflect/Reflector.h"

namespace engine {

/// Easing curves: each maps the fraction of time done (0 to 1) to the fraction of the
/// change applied. Back curves overshoot; elastic and bounce oscillate.
enum class Ease {
    Unset,  ///< the engine's default, OutQuad
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// How a tween repeats: from the start again, back and forth, or onward from where the
/// last loop ended.
enum class LoopType { Restart, Yoyo, Incremental };

/// The default pull of the back curves.
inline constexpr float DefaultOvershoot = 1.70158f;

/// The eased fraction at t (0 to 1). `overshoot` only shapes the back curves.
float EaseValue(Ease ease, float t, float overshoot = DefaultOvershoot);

}  // namespace engine

ENGINE_REFLECT_ENUM(engine::Ease, "Ease", {0, "Unset"}, {1, "Linear"}, {2, "InSine"}, {3, "OutSine"}, {4, "InOutSine"},
                    {5, "InQuad"}, {6, "OutQuad"}, {7, "InOutQuad"}, {8, "InCubic"}, {9, "OutCubic"},
                    {10, "InOutCubic"}, {11, "InBack"}, {12, "OutBack"}, {13, "InOutBack"}, {14, "InElastic"},
                    {15, "OutElastic"}, {16, "InOutElastic"}, {17, "InBounce"}, {18, "OutBounce"},
                    {19, "InOutBounce"});
ENGINE_REFLECT_ENUM(engine::LoopType, "LoopType", {0, "Restart"}, {1, "Yoyo"}, {2, "Incremental"});
