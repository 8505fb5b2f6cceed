/*
 * Supplies the world-space points, bounds and reflected settings of strips that follow either
 * points set by code or an object's path. The shared bounds are built from the virtual
 * WorldPositions, so a new kind of strip mainly has to produce its points. A trail's Awake
 * registers it with the world's RenderSystem, and the registered callback leads to Advance, which
 * ages, drops and lays points.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/Time.h"

namespace engine {

Bounds StripRenderer::bounds() const {
    std::vector<Vector3> points = WorldPositions();
    if (points.empty()) return Renderer::bounds();
    // Starting from a zero-size box at the first point keeps the world origin out of the result.
    Bounds b(points.front(), Vector3::zero());
    for (Vector3 p : points) b.Encapsulate(p);
    // Extents are half sizes, so half the wider end goes on each side: widths 0.2 and 0.4 pad by
    // 0.2.
    float pad = std::max(startWidth, endWidth) * 0.5f;
    b.extents += Vector3::one() * pad;
    return b;
}

void StripRenderer::Reflect(Reflector& r) {
    Renderer::Reflect(r);
    r.Field("startWidth", startWidth);
    r.Field("endWidth", endWidth);
    r.Field("startColor", startColor);
    r.Field("endColor", endColor);
}

void LineRenderer::SetPositionCount(int count) { points.resize(static_cast<size_t>(std::max(0, count))); }

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) {
        Log::Error(
            Str("LineRenderer on '", name(), "': index ", index, " is outside its ", positionCount(), " points"));
        return;
    }
    points[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return points[static_cast<size_t>(index)];
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    std::vector<Vector3> out = points;
    if (!useWorldSpace) {
        Matrix4x4 m = localToWorldMatrix();
        for (Vector3& p : out) p = m.MultiplyPoint3x4(p);
    }
    // Three points become four when closed. Two stay open, since closing them would only retrace
    // their one segment.
    if (loop && out.size() > 2) out.push_back(out.front());
    return out;
}

void LineRenderer::Reflect(Reflector& r) {
    StripRenderer::Reflect(r);
    r.Field("useWorldSpace", useWorldSpace);
    r.Field("loop", loop);
    r.Field("positions", points);
}

void TrailRenderer::Awake() {
    Renderer::Awake();
    RenderSystem::Of(world()).AddAdvancing(*this, &TrailRenderer::AdvanceFrame);
}

void TrailRenderer::AdvanceFrame(Component& c, const Time& t) { static_cast<TrailRenderer&>(c).Advance(t.deltaTime); }

void TrailRenderer::Advance(float dt) {
    // Ageing and expiry come before laying, so a new point starts at age 0 and old points run out
    // even while emitting is off.
    for (Point& p : trail) p.age += dt;
    std::erase_if(trail, [this](const Point& p) { return p.age >= time; });
    if (!emitting) return;
    Vector3 here = transform().position();
    if (trail.empty() || Vector3::Distance(trail.back().position, here) >= minVertexDistance)
        trail.push_back({here, 0.0f});
}

std::vector<Vector3> TrailRenderer::WorldPositions() const {
    std::vector<Vector3> out;
    out.reserve(trail.size() + 1);
    for (const Point& p : trail) out.push_back(p.position);
    Vector3 here = transform().position();
    // The live head joins the strip to the moving object. It is left out when it equals the last
    // laid point, which would give a segment of no length.
    if (emitting && (out.empty() || !(out.back() == here))) out.push_back(here);
    return out;
}

void TrailRenderer::Reflect(Reflector& r) {
    StripRenderer::Reflect(r);
    r.Field("time", time);
    r.Field("minVertexDistance", minVertexDistance);
    r.Field("emitting", emitting);
}

}  // namespace engine
