#pragma once

#include <array>

#include "engine/core/Math.h"
#include "engine/render/Matrix4x4.h"

namespace engine {

/// The six planes of a view volume, normals pointing inwards: left, right, bottom, top,
/// near, far. A box touching a plane from the inside counts as inside.
struct Frustum {
    std::array<Plane, 6> planes;

    /// From a projection * world-to-view matrix.
    static Frustum FromMatrix(const Matrix4x4& viewProjection);
    bool Contains(Vector3 point) const;
    /// True unless the box lies wholly outside one plane.
    bool Intersects(const Bounds& bounds) const;
};

}  // namespace engine
