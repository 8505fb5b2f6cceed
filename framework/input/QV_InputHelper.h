#pragma once

#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputTypes.h"

namespace Quorvel::Utility {

/// Touch access with per-frame consumption: once a caller marks the touches used, every later
/// caller at the same game time sees none. Acts on the current world; main thread only.
class QV_InputHelper {
public:
    struct TouchResult {
        bool found = false;
        engine::Touch touch{};
        bool overUI = false;
    };

    /// Builds a touch record; nothing in the game uses it.
    struct TouchCreator {
        engine::Touch touch{};
        TouchCreator& Position(engine::Vector2 position) {
            touch.position = position;
            return *this;
        }
        TouchCreator& Phase(engine::TouchPhase phase) {
            touch.phase = phase;
            return *this;
        }
        TouchCreator& FingerId(int id) {
            touch.fingerId = id;
            return *this;
        }
        engine::Touch Create() const { return touch; }
    };

    /// Game time (scaled seconds since start) of the last MarkUsed; lives for the whole run.
    static inline float lastUsed = std::numeric_limits<float>::lowest();

    /// The current touches, or none when MarkUsed was called at the current game time.
    static std::vector<engine::Touch> GetTouches();
    static TouchResult GetTouch();
    /// Whether any UI element lies under the point; false without an event system.
    static bool IsOverUIObject(engine::Vector2 position);
    static void MarkUsed();

private:
    static float GameTime();
};

}  // namespace Quorvel::Utility
