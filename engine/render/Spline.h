#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflector.h"

namespace engine {

/// One node of a curve, in the curve object's local space. `direction` is a point, not a
/// vector: the curve leaves the node towards it and arrives at the next node from its mirror.
struct SplineNode {
    Vector3 position;
    Vector3 direction{0.0f, 0.0f, 1.0f};
    Vector3 up = Vector3::up();
    Vector2 scale = Vector2::one();
    /// Degrees about the tangent.
    float roll = 0.0f;

    void Reflect(Reflector& r);
};

/// What the curve holds at one point, in the curve object's local space.
struct CurveSample {
    Vector3 location;
    /// Unit length.
    Vector3 tangent{0.0f, 0.0f, 1.0f};
    Vector3 up = Vector3::up();
    Vector2 scale = Vector2::one();
    float roll = 0.0f;
    /// Distance from the curve's start along the curve.
    float distanceInCurve = 0.0f;
    /// Position in node units: 0 at the first node, n - 1 at the last.
    float timeInCurve = 0.0f;

    /// Looks along the tangent with the sample's up, turned by its roll.
    Quaternion Rotation() const;
    /// Bends a point of a mesh whose x axis runs along the curve: its y goes along the
    /// sample's up, its z to the side, both scaled by the sample's scale.
    Vector3 Bend(Vector3 meshPoint) const;
    Vector3 BendDirection(Vector3 meshDirection) const;
};

/// A curve through nodes: cubic segments from each node to the next, with a length and
/// sampling by distance or by position in node units. Moving a node bumps `version`, so
/// whoever bends a mesh over the curve knows to bend it again.
class Spline : public Component {
public:
    Spline() = default;

    const std::vector<SplineNode>& nodes() const { return nodeList; }
    size_t nodeCount() const { return nodeList.size(); }
    void SetNodes(std::vector<SplineNode> values);
    void AddNode(const SplineNode& node);
    /// Out-of-range indices are refused with an error.
    void SetNodePosition(size_t index, Vector3 position);
    void SetNodeDirection(size_t index, Vector3 direction);

    /// Sum of the segments' lengths; 0 with fewer than two nodes.
    float length() const;
    /// At a distance along the curve, clamped to 0 .. length.
    CurveSample GetSampleAtDistance(float distance) const;
    /// At a position in node units, clamped to 0 .. n - 1.
    CurveSample GetSample(float time) const;
    uint64_t version() const { return changeCount; }

    void Reflect(Reflector& r) override;

private:
    struct Segment {
        /// Cumulative distance at each evenly spaced parameter step, from 0 to the segment's length.
        std::vector<float> distances;
        float start = 0.0f;
        float length = 0.0f;
    };

    void Touch() { ++changeCount; }
    void Refresh() const;
    CurveSample SampleSegment(size_t segment, float t) const;

    std::vector<SplineNode> nodeList;
    uint64_t changeCount = 1;
    mutable uint64_t measuredVersion = 0;
    mutable std::vector<Segment> segments;
    mutable float totalLength = 0.0f;
};

}  // namespace engine
