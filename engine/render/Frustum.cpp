#include "engine/render/Frustum.h"

namespace engine {

Frustum Frustum::FromMatrix(const Matrix4x4& m) {
    // Each clip-space inequality -w <= x <= w (and so on) is a plane in world space:
    // row 3 plus or minus row 0, 1 or 2.
    auto plane = [&](int row, float sign) {
        Vector3 n{m(3, 0) + sign * m(row, 0), m(3, 1) + sign * m(row, 1), m(3, 2) + sign * m(row, 2)};
        float d = m(3, 3) + sign * m(row, 3);
        float len = n.magnitude();
        return len > 0.0f ? Plane(n / len, d / len) : Plane(n, d);
    };
    Frustum f;
    f.planes = {plane(0, 1), plane(0, -1), plane(1, 1), plane(1, -1), plane(2, 1), plane(2, -1)};
    return f;
}

bool Frustum::Contains(Vector3 point) const {
    constexpr float Tolerance = 1e-4f;
    for (const Plane& p : planes) {
        if (p.GetDistanceToPoint(point) < -Tolerance) return false;
    }
    return true;
}

bool Frustum::Intersects(const Bounds& bounds) const {
    constexpr float Tolerance = 1e-4f;
    for (const Plane& p : planes) {
        // The box corner furthest along the plane's normal.
        Vector3 e = bounds.extents;
        float reach = std::fabs(p.normal.x) * e.x + std::fabs(p.normal.y) * e.y + std::fabs(p.normal.z) * e.z;
        if (p.GetDistanceToPoint(bounds.center) + reach < -Tolerance) return false;
    }
    return true;
}

}  // namespace engine
