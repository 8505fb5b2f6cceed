#pragma once

#include "engine/core/Math.h"
#include "engine/reflect/Reflector.h"

namespace engine {

/// Where content sits inside a rectangle; also a layout group's child alignment.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

/// Horizontal fraction (0 left, 1 right) and vertical fraction from the top (0 top, 1 bottom).
inline Vector2 AnchorFractions(TextAnchor a) {
    int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

/// Inner margins in canvas units.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    void Reflect(Reflector& r) {
        r.Field("left", left);
        r.Field("right", right);
        r.Field("top", top);
        r.Field("bottom", bottom);
    }
};

}  // namespace engine

ENGINE_REFLECT_ENUM(engine::TextAnchor, "TextAnchor", {0, "UpperLeft"}, {1, "UpperCenter"}, {2, "UpperRight"},
                    {3, "MiddleLeft"}, {4, "MiddleCenter"}, {5, "MiddleRight"}, {6, "LowerLeft"}, {7, "LowerCenter"},
                    {8, "LowerRight"});
