/*
 * Reflects the authored animation data and combines a current vector with an authored one,
 * component by component.
 */
#include "framework/animation/AnimationTypes.h"

namespace Quorvel::Utility {

void AnimationElement::Reflect(engine::Reflector& r) {
    r.Field("type", type);
    r.Field("mode", mode);
    r.Field("axis", axis);
    r.Field("startValue", startValue);
    r.Field("startFloatValue", startFloatValue);
    r.Field("startFromCurrent", startFromCurrent);
    r.Field("endValue", endValue);
    r.Field("endFloatValue", endFloatValue);
    r.Field("endToCurrent", endToCurrent);
    r.Field("ease", ease);
}

void Animation::Reflect(engine::Reflector& r) {
    r.Field("duration", duration);
    r.Field("elements", elements);
}

// With current (1, 2, 3), value (10, 10, 10) and the flags X and Z (1 | 4 = 5), Relative gives
// (11, 2, 13) and Absolute gives (10, 2, 10).
engine::Vector3 ApplyAxes(engine::Vector3 current, engine::Vector3 value, int axis, AnimationMode mode) {
    auto pick = [&](float now, float given, int flag) {
        if ((axis & flag) == 0) return now;
        return mode == AnimationMode::Relative ? now + given : given;
    };
    return {pick(current.x, value.x, AnimationAxis::X), pick(current.y, value.y, AnimationAxis::Y),
            pick(current.z, value.z, AnimationAxis::Z)};
}

}  // namespace Quorvel::Utility
