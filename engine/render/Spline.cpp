/*
 * Measures and samples a curve of cubic segments between neighbouring nodes. Edits only raise a
 * change counter; the next request for a length or a sample rebuilds the table of cumulative chord
 * lengths when the counter has moved. Sampling in node units goes straight to a segment and
 * parameter, while sampling by distance first searches the table for them. Both end in
 * SampleSegment, which reads the table itself and so must run after Refresh.
 */
#include "engine/render/Spline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Parameter steps per segment for measuring its length; the error of the chord sum on the
// curves the game authors (a few nodes, gentle bends) stays well below a centimetre.
constexpr int StepsPerSegment = 32;

// A cubic Bezier curve: it passes through p0 and p3, while p1 and p2 only pull it towards them.
struct Cubic {
    Vector3 p0, p1, p2, p3;

    Vector3 At(float t) const {
        float u = 1.0f - t;
        return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
    }
    // The rate of change per unit of t, not per unit of length. At t = 0 it is 3 * (p1 - p0),
    // which vanishes when the two points coincide.
    Vector3 Derivative(float t) const {
        float u = 1.0f - t;
        return (p1 - p0) * (3.0f * u * u) + (p2 - p1) * (6.0f * u * t) + (p3 - p2) * (3.0f * t * t);
    }
};

// The second control point is b's direction mirrored through b: position x = 10 and direction x =
// 12 give 8. The next segment leaves b towards 12, so the curve runs through the node without a
// kink.
Cubic SegmentCurve(const SplineNode& a, const SplineNode& b) {
    return {a.position, a.direction, b.position * 2.0f - b.direction, b.position};
}

}  // namespace

void SplineNode::Reflect(Reflector& r) {
    r.Field("position", position);
    r.Field("direction", direction);
    r.Field("up", up);
    r.Field("scale", scale);
    r.Field("roll", roll);
}

// The roll is applied first, about the local forward axis, which the look rotation then lays onto
// the tangent.
Quaternion CurveSample::Rotation() const {
    return Quaternion::LookRotation(tangent, up) * Quaternion::AngleAxis(roll, Vector3::forward());
}

// The point's x is dropped because the caller already spent it on choosing the distance of this
// sample. Note the pairing: y takes scale.y, while z takes scale.x.
Vector3 CurveSample::Bend(Vector3 meshPoint) const {
    return location + BendDirection({0.0f, meshPoint.y * scale.y, meshPoint.z * scale.x});
}

// Only rotates, without location or scale, so it also serves for normals.
Vector3 CurveSample::BendDirection(Vector3 meshDirection) const {
    // The mesh's x axis turns onto the curve's forward; its z then points to the curve's left.
    static const Quaternion MeshToCurve = Quaternion::AngleAxis(-90.0f, Vector3::up());
    return Rotation() * (MeshToCurve * meshDirection);
}

void Spline::SetNodes(std::vector<SplineNode> values) {
    nodeList = std::move(values);
    Touch();
}

void Spline::AddNode(const SplineNode& node) {
    nodeList.push_back(node);
    Touch();
}

void Spline::SetNodePosition(size_t index, Vector3 position) {
    if (index >= nodeList.size()) {
        Log::Error(Str("Spline '", name(), "': no node ", index, " among ", nodeList.size()));
        return;
    }
    // An equal position leaves the version alone, which spares a bent mesh a needless rebuild.
    if (nodeList[index].position == position) return;
    nodeList[index].position = position;
    Touch();
}

void Spline::SetNodeDirection(size_t index, Vector3 direction) {
    if (index >= nodeList.size()) {
        Log::Error(Str("Spline '", name(), "': no node ", index, " among ", nodeList.size()));
        return;
    }
    if (nodeList[index].direction == direction) return;
    nodeList[index].direction = direction;
    Touch();
}

float Spline::length() const {
    Refresh();
    return totalLength;
}

void Spline::Refresh() const {
    // The counter starts at 1 and measuredVersion at 0, so the first call measures even an
    // untouched curve.
    if (measuredVersion == changeCount) return;
    measuredVersion = changeCount;
    segments.clear();
    totalLength = 0.0f;
    // Written as i + 1 < size because size - 1 would wrap around on an empty list. Three nodes
    // give two segments.
    for (size_t i = 0; i + 1 < nodeList.size(); ++i) {
        Cubic c = SegmentCurve(nodeList[i], nodeList[i + 1]);
        Segment s;
        s.start = totalLength;
        // Entry k holds the chord length from the segment's start to t = k / StepsPerSegment, so
        // there is one entry more than there are steps.
        s.distances.reserve(StepsPerSegment + 1);
        s.distances.push_back(0.0f);
        Vector3 previous = c.p0;
        float run = 0.0f;
        for (int k = 1; k <= StepsPerSegment; ++k) {
            Vector3 p = c.At(static_cast<float>(k) / StepsPerSegment);
            run += Vector3::Distance(previous, p);
            s.distances.push_back(run);
            previous = p;
        }
        s.length = run;
        totalLength += run;
        segments.push_back(std::move(s));
    }
}

// Needs a fresh table and a segment below segments.size(); neither is checked here.
CurveSample Spline::SampleSegment(size_t segment, float t) const {
    const SplineNode& a = nodeList[segment];
    const SplineNode& b = nodeList[segment + 1];
    Cubic c = SegmentCurve(a, b);
    CurveSample s;
    s.location = c.At(t);
    Vector3 tangent = c.Derivative(t);
    // A node whose direction sits on it gives no derivative at its end; the chord stands in.
    if (tangent.sqrMagnitude() < 1e-12f) tangent = c.p3 - c.p0;
    // With both nodes in one place even the chord is zero, and forward keeps the tangent at unit
    // length.
    s.tangent = tangent.sqrMagnitude() < 1e-12f ? Vector3::forward() : tangent.normalized();
    Vector3 up = Vector3::LerpUnclamped(a.up, b.up, t);
    // Opposite up vectors cancel out halfway between the nodes, where normalizing would have no
    // direction to keep.
    s.up = up.sqrMagnitude() < 1e-12f ? Vector3::up() : up.normalized();
    s.scale = Vector2{a.scale.x + (b.scale.x - a.scale.x) * t, a.scale.y + (b.scale.y - a.scale.y) * t};
    s.roll = a.roll + (b.roll - a.roll) * t;
    const Segment& seg = segments[segment];
    float step = t * StepsPerSegment;
    // At t = 1 the step is 32; holding k at 31 keeps k + 1 on the last entry, and the fraction of
    // 1 then yields the full length.
    int k = std::clamp(static_cast<int>(std::floor(step)), 0, StepsPerSegment - 1);
    float along = seg.distances[k] + (seg.distances[k + 1] - seg.distances[k]) * (step - static_cast<float>(k));
    s.distanceInCurve = seg.start + along;
    s.timeInCurve = static_cast<float>(segment) + t;
    return s;
}

CurveSample Spline::GetSample(float time) const {
    Refresh();
    if (nodeList.empty()) return {};
    // A lone node has no segment to sample, so tangent, distance and time keep their defaults.
    if (nodeList.size() == 1) {
        CurveSample s;
        s.location = nodeList[0].position;
        s.up = nodeList[0].up;
        s.scale = nodeList[0].scale;
        s.roll = nodeList[0].roll;
        return s;
    }
    float last = static_cast<float>(segments.size());
    // NaN would pass through the clamp and make the cast to an index undefined, so non-finite
    // times, infinities included, fall back to the start.
    time = std::isfinite(time) ? std::clamp(time, 0.0f, last) : 0.0f;
    // The curve's end belongs to the last segment: with three nodes, time 2 becomes segment 1 at t
    // = 1.
    size_t segment = std::min(static_cast<size_t>(time), segments.size() - 1);
    return SampleSegment(segment, time - static_cast<float>(segment));
}

CurveSample Spline::GetSampleAtDistance(float distance) const {
    Refresh();
    if (segments.empty()) return GetSample(0.0f);
    distance = std::isfinite(distance) ? std::clamp(distance, 0.0f, totalLength) : 0.0f;
    size_t segment = 0;
    while (segment + 1 < segments.size() && distance > segments[segment].start + segments[segment].length) ++segment;
    const Segment& seg = segments[segment];
    float along = std::clamp(distance - seg.start, 0.0f, seg.length);
    // A segment without length has the same distance at each step, so there is no parameter to
    // search for.
    if (seg.length <= 0.0f) return SampleSegment(segment, 0.0f);
    // The parameter whose measured distance matches, between the two steps around it.
    auto upper = std::lower_bound(seg.distances.begin(), seg.distances.end(), along);
    // lower_bound finds the first entry not below the wanted distance, so the point lies between
    // entries k - 1 and k. The lower limit of 1 covers distance 0, which matches entry 0.
    int k = std::clamp(static_cast<int>(upper - seg.distances.begin()), 1, StepsPerSegment);
    // Within the step the parameter does not run evenly (it slows to nothing at a node whose
    // direction sits on it), so the point at the wanted chord length is found by halving.
    Cubic c = SegmentCurve(nodeList[segment], nodeList[segment + 1]);
    const float t0 = static_cast<float>(k - 1) / StepsPerSegment;
    const float stepWidth = 1.0f / StepsPerSegment;
    const Vector3 from = c.At(t0);
    const float wanted = along - seg.distances[k - 1];
    float lo = 0.0f, hi = 1.0f;
    // Sixteen halvings narrow the answer to 1/65536 of a step. The search relies on the distance
    // from the step's start growing with the parameter.
    for (int i = 0; i < 16; ++i) {
        float mid = (lo + hi) * 0.5f;
        if (Vector3::Distance(from, c.At(t0 + mid * stepWidth)) < wanted)
            lo = mid;
        else
            hi = mid;
    }
    float t = t0 + (lo + hi) * 0.5f * stepWidth;
    CurveSample s = SampleSegment(segment, t);
    // SampleSegment interpolates its distance linearly within the step; the clamped request
    // replaces that estimate.
    s.distanceInCurve = distance;
    return s;
}

void Spline::Reflect(Reflector& r) {
    Component::Reflect(r);
    r.Field("nodes", nodeList);
    // Loaded nodes bypass the setters, so the change has to be counted here.
    if (r.IsWriting()) Touch();
}

}  // namespace engine
