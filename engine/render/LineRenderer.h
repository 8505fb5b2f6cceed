#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

struct Time;

/// What the line and trail renderers share: a strip whose width and colour run from the
/// first point to the last.
class StripRenderer : public Renderer {
public:
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();

    /// The points to draw, in world space, first to last.
    virtual std::vector<Vector3> WorldPositions() const = 0;
    float WidthAt(float t) const { return Mathf::Lerp(startWidth, endWidth, t); }
    Color ColorAt(float t) const { return Color::Lerp(startColor, endColor, t); }

    Bounds bounds() const override;
    void Reflect(Reflector& r) override;

protected:
    StripRenderer() = default;
};

/// A polyline through points set by code (in world space, or the object's space when
/// `useWorldSpace` is off), closed when `loop` is on.
class LineRenderer : public StripRenderer {
public:
    bool useWorldSpace = true;
    bool loop = false;

    int positionCount() const { return static_cast<int>(points.size()); }
    /// New points start at the origin.
    void SetPositionCount(int count);
    /// Out-of-range indices are refused with an error.
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> positions) { points = std::move(positions); }
    const std::vector<Vector3>& positions() const { return points; }

    std::vector<Vector3> WorldPositions() const override;
    void Reflect(Reflector& r) override;

private:
    std::vector<Vector3> points;
};

/// Leaves a trail of the object's world positions: a point is added once the object has
/// moved `minVertexDistance` from the last one, and each point fades out `time` seconds
/// (scaled) after it was laid.
class TrailRenderer : public StripRenderer {
public:
    struct Point {
        Vector3 position;
        float age = 0.0f;
    };

    float time = 5.0f;
    float minVertexDistance = 0.1f;
    bool emitting = true;

    void Clear() { trail.clear(); }
    int positionCount() const { return static_cast<int>(trail.size()); }
    /// Oldest first.
    const std::vector<Point>& points() const { return trail; }
    /// The laid points, oldest first, then the object's current position.
    std::vector<Vector3> WorldPositions() const override;

    static void AdvanceFrame(Component& c, const Time& t);
    void Advance(float dt);
    void Reflect(Reflector& r) override;

protected:
    void Awake() override;
    void OnDisable() override { trail.clear(); }

private:
    std::vector<Point> trail;
};

}  // namespace engine
