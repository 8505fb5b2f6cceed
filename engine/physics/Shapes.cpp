/*
 * Turns transforms and collider sizes into world-space spheres and oriented boxes, then answers
 * overlap, ray and closest-point questions about them. WorldPose feeds MakeBox and MakeSphere,
 * whose shapes carry a bounding box that Penetrate checks before choosing the exact test for the
 * pair. Those tests return a normal that pushes the first shape out of the second, with depth 0
 * when they are apart or only touching. Bounds are stored, not recomputed, so a shape's centre and
 * bounds must move together.
 */
#include "engine/physics/Shapes.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::detail {
namespace {

float At(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// A face axis wins over an edge axis of nearly the same depth, so boxes resting
// side by side get the face normal, not a sliver of an edge direction.
constexpr float EdgeAxisBias = 1.05f;
constexpr float ParallelEpsilon = 1e-6f;
constexpr float UprightCos = 0.99999f;

Penetration SphereSphere(const WorldShape& a, const WorldShape& b) {
    Vector3 d = a.center - b.center;
    float r = a.radius + b.radius;
    float dist2 = d.sqrMagnitude();
    if (dist2 >= r * r) return {};
    float dist = std::sqrt(dist2);
    // Coincident centres give no direction to divide out, so a fixed axis stands in and the normal
    // stays unit length.
    Vector3 n = dist > 1e-6f ? d / dist : Vector3::right();
    return {n, r - dist};
}

// The sphere `s` against the box `b`; the normal pushes the sphere out.
Penetration SphereBox(const WorldShape& s, const WorldShape& b) {
    Vector3 rel = s.center - b.center;
    float local[3];
    float clamped[3];
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        local[i] = Vector3::Dot(rel, b.axes[i]);
        float h = At(b.halfExtents, i);
        // Clamping the centre in the box's own axes gives the closest point of the box; if no axis
        // was changed, the centre lies inside and that point has no use as a direction.
        clamped[i] = Mathf::Clamp(local[i], -h, h);
        if (clamped[i] != local[i]) inside = false;
    }
    if (!inside) {
        Vector3 closest = b.center + b.axes[0] * clamped[0] + b.axes[1] * clamped[1] + b.axes[2] * clamped[2];
        Vector3 d = s.center - closest;
        float dist2 = d.sqrMagnitude();
        if (dist2 >= s.radius * s.radius) return {};
        float dist = std::sqrt(dist2);
        return {dist > 1e-6f ? d / dist : b.axes[0], s.radius - dist};
    }
    int best = 0;
    float bestGap = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        float gap = At(b.halfExtents, i) - std::fabs(local[i]);
        if (gap < bestGap) {
            bestGap = gap;
            best = i;
        }
    }
    // The sphere leaves through the nearest face, and its whole radius must clear it too. With
    // half extents 1, 2, 3, a local centre of (0.8, 0, 0) and radius 0.5, the gaps are 0.2, 2 and
    // 3, so it exits along axis 0 with depth 0.7.
    Vector3 n = b.axes[best] * (local[best] >= 0 ? 1.0f : -1.0f);
    return {n, s.radius + bestGap};
}

// Half the length of the box's shadow on a unit axis.
float ProjectedRadius(const WorldShape& box, Vector3 axis) {
    return box.halfExtents.x * std::fabs(Vector3::Dot(box.axes[0], axis)) +
           box.halfExtents.y * std::fabs(Vector3::Dot(box.axes[1], axis)) +
           box.halfExtents.z * std::fabs(Vector3::Dot(box.axes[2], axis));
}

Penetration BoxBox(const WorldShape& a, const WorldShape& b) {
    Vector3 d = a.center - b.center;
    Penetration best;
    float bestScore = std::numeric_limits<float>::max();
    // Separating axis test: returns false when the shadows on this axis do not overlap, which
    // proves the boxes apart and lets the caller stop. Otherwise it keeps the axis with the lowest
    // biased overlap, while the stored depth stays unbiased.
    auto test = [&](Vector3 axis, float bias) {
        float len2 = axis.sqrMagnitude();
        // The cross product of nearly parallel edges has almost no length and cannot be
        // normalised; returning true skips it without claiming a gap.
        if (len2 < ParallelEpsilon) return true;
        axis = axis / std::sqrt(len2);
        float dist = Vector3::Dot(d, axis);
        float overlap = ProjectedRadius(a, axis) + ProjectedRadius(b, axis) - std::fabs(dist);
        if (overlap <= 0) return false;
        if (overlap * bias < bestScore) {
            bestScore = overlap * bias;
            // The offset d runs from b to a, so flipping the axis to agree with it makes the
            // normal push a away from b.
            best = {dist >= 0 ? axis : -axis, overlap};
        }
        return true;
    };
    // Boxes turned only about the vertical, the usual case on the water plane, share their
    // up axis, and every cross axis is then one of the face axes already tested.
    bool upright = std::fabs(a.axes[1].y) > UprightCos && std::fabs(b.axes[1].y) > UprightCos;
    if (upright) {
        // World up serves as the vertical axis of both boxes, leaving four horizontal face axes:
        // five tests in place of fifteen.
        if (!test(Vector3::up(), 1.0f)) return {};
        for (int i : {0, 2}) {
            if (!test(a.axes[i], 1.0f) || !test(b.axes[i], 1.0f)) return {};
        }
        return best;
    }
    for (int i = 0; i < 3; ++i) {
        if (!test(a.axes[i], 1.0f) || !test(b.axes[i], 1.0f)) return {};
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (!test(Vector3::Cross(a.axes[i], b.axes[j]), EdgeAxisBias)) return {};
        }
    }
    return best;
}

Aabb BoxBounds(Vector3 center, const Vector3 axes[3], Vector3 h) {
    // Each world extent sums what the three box axes contribute to it; a unit half-extent cube
    // turned 45 degrees about the vertical reaches about 1.414 along x and z.
    Vector3 e = Abs(axes[0]) * h.x + Abs(axes[1]) * h.y + Abs(axes[2]) * h.z;
    return {center - e, center + e};
}

}  // namespace

Pose WorldPose(const Transform& t) {
    Pose pose{t.localPosition(), t.localRotation(), t.localScale()};
    for (const Transform* p = t.parent(); p; p = p->parent()) {
        Quaternion pr = p->localRotation();
        Vector3 ps = p->localScale();
        // Each parent scales, then rotates, then offsets what has been gathered so far. An
        // unrotated parent at x = 10 with scale 2 puts a child at local x = 3 at 16.
        pose.position = p->localPosition() + pr * Vector3::Scale(ps, pose.position);
        pose.rotation = pr * pose.rotation;
        // Scales multiply per component without regard to rotation, so the skew of a rotated child
        // under an unevenly scaled parent is not represented.
        pose.scale = Vector3::Scale(ps, pose.scale);
    }
    if (t.parent()) pose.rotation = pose.rotation.normalized();
    return pose;
}

float WorldShape::Thickness() const {
    if (kind == ShapeKind::Sphere) return radius;
    return std::min(halfExtents.x, std::min(halfExtents.y, halfExtents.z));
}

WorldShape MakeBox(const Pose& pose, Vector3 center, Vector3 size) {
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.center = pose.position + pose.rotation * Vector3::Scale(pose.scale, center);
    // The rotation matrix's columns, cheaper than rotating the three unit vectors.
    const Quaternion& q = pose.rotation;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    s.axes[0] = {1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)};
    s.axes[1] = {2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)};
    s.axes[2] = {2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)};
    // The size is a full edge length, hence the half; the absolute value keeps extents positive
    // under mirrored scale.
    s.halfExtents = Abs(Vector3::Scale(pose.scale, size)) * 0.5f;
    s.bounds = BoxBounds(s.center, s.axes, s.halfExtents);
    return s;
}

WorldShape MakeSphere(const Pose& pose, Vector3 center, float radius) {
    WorldShape s;
    s.kind = ShapeKind::Sphere;
    s.center = pose.position + pose.rotation * Vector3::Scale(pose.scale, center);
    Vector3 a = Abs(pose.scale);
    // A sphere cannot become an ellipsoid, so the largest scale component sets its radius.
    s.radius = std::fabs(radius) * std::max(a.x, std::max(a.y, a.z));
    Vector3 r{s.radius, s.radius, s.radius};
    s.bounds = {s.center - r, s.center + r};
    return s;
}

Penetration Penetrate(const WorldShape& a, const WorldShape& b) {
    if (!a.bounds.Overlaps(b.bounds)) return {};
    if (a.kind == ShapeKind::Sphere && b.kind == ShapeKind::Sphere) return SphereSphere(a, b);
    if (a.kind == ShapeKind::Sphere) return SphereBox(a, b);
    if (b.kind == ShapeKind::Sphere) {
        Penetration p = SphereBox(b, a);
        // SphereBox pushes the sphere out, but here the sphere is b, so the normal is reversed to
        // move a.
        p.normal = -p.normal;
        return p;
    }
    return BoxBox(a, b);
}

bool Overlap(const WorldShape& a, const WorldShape& b) { return Penetrate(a, b).depth > 0; }

RayShapeHit RayCastShape(const WorldShape& s, Vector3 origin, Vector3 direction, float maxDistance) {
    if (s.kind == ShapeKind::Sphere) {
        Vector3 m = origin - s.center;
        float c = m.sqrMagnitude() - s.radius * s.radius;
        if (c <= 0) return {};
        float b = Vector3::Dot(m, direction);
        // The origin is outside by now, so a ray heading away from the centre cannot hit.
        if (b > 0) return {};
        float disc = b * b - c;
        if (disc < 0) return {};
        // The smaller root is the entry point. From 5 units away, straight at a sphere of radius
        // 1, c is 24, b is -5 and disc is 1, giving a distance of 4.
        float t = -b - std::sqrt(disc);
        if (t > maxDistance) return {};
        Vector3 p = origin + direction * t;
        return {true, t, (p - s.center).normalized()};
    }
    Vector3 rel = origin - s.center;
    SlabClip clip;
    clip.tMax = maxDistance;
    for (int i = 0; i < 3; ++i) {
        if (!clip.Clip(Vector3::Dot(rel, s.axes[i]), Vector3::Dot(direction, s.axes[i]), At(s.halfExtents, i), i))
            return {};
    }
    if (!clip.Hit()) return {};
    return {true, clip.tMin, s.axes[clip.axis] * clip.sign};
}

bool SlabClip::Clip(float offset, float direction, float half, int axisIndex) {
    if (std::fabs(offset) > half) inside = false;
    // A ray parallel to this pair of faces never crosses them, so it misses unless it already runs
    // between them.
    if (std::fabs(direction) < 1e-9f) return std::fabs(offset) <= half;
    // Distances to the two faces; swapping them when the ray travels in the negative direction
    // keeps t1 as the entry. With offset -5, direction 1 and half 1 they are 4 and 6, and the
    // entry is the negative face.
    float t1 = (-half - offset) / direction;
    float t2 = (half - offset) / direction;
    float side = -1;
    if (t1 > t2) {
        std::swap(t1, t2);
        side = 1;
    }
    // The latest entry over the axes is where the ray really meets the box, so its axis and side
    // supply the normal; the earliest exit limits tMax, and entering after that is a miss.
    if (t1 > tMin) {
        tMin = t1;
        axis = axisIndex;
        sign = side;
    }
    tMax = std::min(tMax, t2);
    return tMin <= tMax;
}

Vector3 ClosestPoint(const WorldShape& s, Vector3 p) {
    if (s.kind == ShapeKind::Sphere) {
        Vector3 d = p - s.center;
        float dist = d.magnitude();
        // A point inside comes back unchanged, which also keeps a zero distance out of the
        // division below.
        if (dist <= s.radius) return p;
        return s.center + d * (s.radius / dist);
    }
    Vector3 rel = p - s.center;
    Vector3 out = s.center;
    for (int i = 0; i < 3; ++i) {
        float h = At(s.halfExtents, i);
        out += s.axes[i] * Mathf::Clamp(Vector3::Dot(rel, s.axes[i]), -h, h);
    }
    return out;
}

}  // namespace engine::detail
