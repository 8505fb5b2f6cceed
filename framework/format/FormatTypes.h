#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/reflect/Reflector.h"

namespace Quorvel::Utility {

/// A colour of a gradient at a time from 0 to 1; its alpha is not used (alpha keys are separate).
struct GradientColorKey {
    engine::Color color;
    float time = 0.0f;
    void Reflect(engine::Reflector& r) {
        r.Field("color", color);
        r.Field("time", time);
    }
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
    void Reflect(engine::Reflector& r) {
        r.Field("alpha", alpha);
        r.Field("time", time);
    }
};

/// Authored gradient keys, kept for the tools that draw with them.
struct ColorGradient {
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    void Reflect(engine::Reflector& r) {
        r.Field("colorKeys", colorKeys);
        r.Field("alphaKeys", alphaKeys);
    }
};

}  // namespace Quorvel::Utility
