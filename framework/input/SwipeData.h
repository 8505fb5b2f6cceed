/*
 * Holds one swipe as a plain value that can be compared, hashed and reflected. Equality and Hash
 * read the same four fields, so equal swipes hash alike, and the std::hash specialization forwards
 * to Hash to let the type serve as a key in unordered containers.
 */
#pragma once

#include <cstddef>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflector.h"
#include "framework/input/InputTypes.h"

namespace Quorvel::Utility {

/// One swipe: where it was pressed and released (screen pixels, y up), its direction, and the
/// object under the pointer at the press.
struct SwipeData {
    engine::Vector2 StartPosition;
    engine::Vector2 EndPosition;
    // The type is qualified because the member takes its name. In the initializer, lookup before
    // :: ignores non-type names, so SwipeDirection::Up still means the enum.
    Quorvel::Utility::SwipeDirection SwipeDirection = SwipeDirection::Up;
    engine::Ref<engine::GameObject> AffectedObject;

    bool operator==(const SwipeData& o) const {
        return StartPosition == o.StartPosition && EndPosition == o.EndPosition && SwipeDirection == o.SwipeDirection &&
               AffectedObject == o.AffectedObject;
    }

    // Multiplying before each xor makes the order count, so a swipe and its reverse normally get
    // different hashes. The products may overflow; size_t wraps by definition. A field added to
    // equality can be left out here, but a field used here must also be compared there.
    size_t Hash() const {
        auto vec = [](engine::Vector2 v) {
            size_t h = std::hash<float>()(v.x);
            return (h * 397) ^ std::hash<float>()(v.y);
        };
        size_t h = vec(StartPosition);
        h = (h * 397) ^ vec(EndPosition);
        h = (h * 397) ^ std::hash<int>()(static_cast<int>(SwipeDirection));
        h = (h * 397) ^ std::hash<engine::Ref<engine::GameObject>>()(AffectedObject);
        return h;
    }

    void Reflect(engine::Reflector& r) {
        r.Field("StartPosition", StartPosition);
        r.Field("EndPosition", EndPosition);
        r.Field("SwipeDirection", SwipeDirection);
        r.Field("AffectedObject", AffectedObject);
    }
};

}  // namespace Quorvel::Utility

template <>
struct std::hash<Quorvel::Utility::SwipeData> {
    size_t operator()(const Quorvel::Utility::SwipeData& d) const noexcept { return d.Hash(); }
};
