#pragma once

#include <cstdint>
#include <limits>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider;
class Collider2D;
class Rigidbody;

enum class ForceMode {
    Force,           ///< mass-scaled, over the step
    Acceleration,    ///< over the step, mass ignored
    Impulse,         ///< mass-scaled, at once
    VelocityChange,  ///< at once, mass ignored
};

/// World-axis locks of a rigid body; flags combine.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

enum class QueryTriggerInteraction { Collide, Ignore };

struct RaycastHit {
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
};

struct RaycastHit2D {
    Ref<Collider2D> collider;
    Vector2 point;
    Vector2 normal;
    float distance = 0;
};

namespace Physics {
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr int AllLayers = ~0;
/// Every layer but 2 ("Ignore Raycast").
inline constexpr int DefaultRaycastLayers = ~(1 << 2);
}  // namespace Physics

}  // namespace engine
