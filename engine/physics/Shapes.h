#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace engine::detail {

/// A transform's world pose, gathered in one walk up the parent chain.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
};
Pose WorldPose(const Transform& t);

struct Aabb {
    Vector3 min;
    Vector3 max;
    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
               max.z >= o.min.z;
    }
    Aabb Union(const Aabb& o) const { return {Vector3::Min(min, o.min), Vector3::Max(max, o.max)}; }
    Aabb Expanded(float by) const { return {min - Vector3{by, by, by}, max + Vector3{by, by, by}}; }
    Aabb Moved(Vector3 d) const { return {min + d, max + d}; }
};

enum class ShapeKind : uint8_t { Sphere, Box };

/// A collider resolved into world space: a sphere, or an oriented box.
struct WorldShape {
    ShapeKind kind = ShapeKind::Sphere;
    Vector3 center;
    Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    Vector3 halfExtents;
    float radius = 0;
    Aabb bounds;

    void Translate(Vector3 d) {
        center += d;
        bounds = bounds.Moved(d);
    }
    /// Half the thinnest dimension: how far the shape may move in one substep without skipping a wall.
    float Thickness() const;
};

WorldShape MakeBox(const Pose& pose, Vector3 center, Vector3 size);
WorldShape MakeSphere(const Pose& pose, Vector3 center, float radius);

bool Overlap(const WorldShape& a, const WorldShape& b);

/// How far and along which normal `a` must move to leave `b`; depth 0 when apart.
struct Penetration {
    Vector3 normal;
    float depth = 0;
};
Penetration Penetrate(const WorldShape& a, const WorldShape& b);

/// Distance along a unit direction to the first surface point; origins inside the shape do not hit.
struct RayShapeHit {
    bool hit = false;
    float distance = 0;
    Vector3 normal;
};
RayShapeHit RayCastShape(const WorldShape& s, Vector3 origin, Vector3 direction, float maxDistance);

Vector3 ClosestPoint(const WorldShape& s, Vector3 p);

/// A ray clipped against a box one axis pair of faces at a time.
struct SlabClip {
    float tMin = 0;
    float tMax = 0;
    int axis = -1;
    /// The entry face's side along `axis`: -1 for the negative face.
    float sign = 1;
    bool inside = true;
    /// The ray at `offset` from the centre along the axis, moving `direction` per unit;
    /// false once it misses.
    bool Clip(float offset, float direction, float half, int axisIndex);
    bool Hit() const { return !inside && axis >= 0; }
};

}  // namespace engine::detail
