/*
 * Works out shapes for drawing UI images in fractions of a rectangle, independent of its real
 * size. RadialFillFan picks a pivot, a start angle and a sweep, and walks the unit square's
 * outline from start to end; MapToCorners then places such points on a rectangle that may be
 * turned or tilted in the world. Neither keeps any state.
 */
#include "app/UiGeometry.h"

#include <algorithm>
#include <cmath>

namespace app {

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float Pi = 3.14159265358979f;

/// Where the ray from p (inside or on the unit square) at angle a leaves the square.
Vector2 Exit(Vector2 p, float a) {
    float dx = std::cos(a), dy = std::sin(a);
    float t = 1e9f;
    // Direction components this small count as zero. From the middle of the bottom edge at angle
    // pi, the sine may come out slightly negative, and dividing by it would stop the ray at its
    // own start instead of at the corner.
    constexpr float Eps = 1e-6f;
    if (dx > Eps) t = std::min(t, (1 - p.x) / dx);
    if (dx < -Eps) t = std::min(t, -p.x / dx);
    if (dy > Eps) t = std::min(t, (1 - p.y) / dy);
    if (dy < -Eps) t = std::min(t, -p.y / dy);
    if (t > 1e8f) t = 0;
    return {std::clamp(p.x + dx * t, 0.0f, 1.0f), std::clamp(p.y + dy * t, 0.0f, 1.0f)};
}

float AngleOf(Vector2 v) { return std::atan2(v.y, v.x); }

}  // namespace

Vector3 MapToCorners(const std::array<Vector3, 4>& c, Vector2 f) {
    // Blends along the bottom and top edges first, then between the two results.
    Vector3 bottom = c[0] + (c[3] - c[0]) * f.x;
    Vector3 top = c[1] + (c[2] - c[1]) * f.x;
    return bottom + (top - bottom) * f.y;
}

std::vector<Vector2> RadialFillFan(engine::FillMethod method, int origin, float amount, bool clockwise) {
    using engine::FillMethod;
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0.0f || method == FillMethod::Horizontal || method == FillMethod::Vertical) return {};
    Vector2 pivot;
    float startCw = 0;  // the direction a clockwise fill starts from
    float sweep = 0;
    // Brings any origin into 0 to 3, negative ones included: -1 becomes 3 and 5 becomes 1.
    int o = ((origin % 4) + 4) % 4;
    switch (method) {
        case FillMethod::Radial90: {
            static const Vector2 Corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            pivot = Corners[o];
            Vector2 inward{0.5f - pivot.x, 0.5f - pivot.y};
            // Origin 0 looks inward at 45 degrees, so a clockwise fill starts at 90, along the
            // left edge, and ends at 0.
            startCw = AngleOf(inward) + Pi / 4;
            sweep = Pi / 2;
            break;
        }
        case FillMethod::Radial180: {
            static const Vector2 Edges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            pivot = Edges[o];
            Vector2 inward{0.5f - pivot.x, 0.5f - pivot.y};
            startCw = AngleOf(inward) + Pi / 2;
            sweep = Pi;
            break;
        }
        default: {
            static const float Starts[4] = {-Pi / 2, 0, Pi / 2, Pi};
            pivot = {0.5f, 0.5f};
            startCw = Starts[o];
            sweep = 2 * Pi;
            break;
        }
    }
    // Clockwise (y up) runs to smaller angles; a counter-clockwise fill mirrors the start.
    float direction = clockwise ? -1.0f : 1.0f;
    // A counter-clockwise fill starts where the full clockwise one would end.
    float start = clockwise ? startCw : startCw - sweep;
    float length = sweep * amount;

    std::vector<Vector2> fan{pivot, Exit(pivot, start)};
    // The square's edges are straight, so the start, the corners passed and the end are exact.
    static const Vector2 SquareCorners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    struct Hit {
        float along;
        Vector2 point;
    };
    std::vector<Hit> hits;
    for (Vector2 corner : SquareCorners) {
        Vector2 d{corner.x - pivot.x, corner.y - pivot.y};
        // The pivot itself may be a corner, and it has no angle.
        if (d.x * d.x + d.y * d.y < 1e-8f) continue;
        float along = (AngleOf(d) - start) * direction;
        along = std::fmod(along, 2 * Pi);
        if (along < 0) along += 2 * Pi;
        // Corners at the very start or end are left out, since Exit already adds those points. A
        // half Radial360 from origin 0, clockwise, passes the lower left corner at 45 degrees and
        // the upper left at 135, giving centre, bottom middle, both corners, top middle.
        if (along > 1e-5f && along < length - 1e-5f) hits.push_back({along, corner});
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.along < b.along; });
    for (const Hit& h : hits) fan.push_back(h.point);
    fan.push_back(Exit(pivot, start + direction * length));
    return fan;
}

}  // namespace app
