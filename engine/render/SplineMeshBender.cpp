/*
 * Bends a source mesh along part of a curve and lets the MeshRenderer on the same object show the
 * result. Setters only store values; ComputeIfNeeded compares a stamp of all inputs with the one
 * from the last bend and rebuilds on a difference. A rebuild turns each point's x into a distance
 * along the curve, samples the curve there and lays y and z out across it. The bent mesh belongs
 * to this component, and the renderer holds just a Ref to it.
 */
#include "engine/render/SplineMeshBender.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine {

SplineMeshBender::SplineMeshBender() : bent(std::make_unique<Mesh>()) { bent->MarkDynamic(); }

SplineMeshBender::~SplineMeshBender() = default;

void SplineMeshBender::Awake() {
    bent->SetName(gameObject().name() + " (bent)");
    AttachToRenderer();
}

void SplineMeshBender::AttachToRenderer() {
    // Later bends refill the same Mesh object, so attaching once is enough. The renderer must
    // already be on the object when this component wakes, as nothing else calls this.
    if (auto* renderer = GetComponent<MeshRenderer>()) renderer->mesh = Ref<Mesh>(bent.get());
}

void SplineMeshBender::SetSource(Ref<Mesh> mesh, Vector3 rotationDegrees, Vector3 scaleFactors) {
    source = mesh;
    rotation = rotationDegrees;
    scale = scaleFactors;
}

void SplineMeshBender::SetInterval(Ref<Spline> curve, float startDistance, float endDistance) {
    spline = curve;
    start = startDistance;
    end = endDistance;
}

// Index and generation tell two objects apart even when their versions match. A missing curve
// leaves version 0, which a live one never has since its count starts at 1, so losing the curve
// also triggers a rebuild.
SplineMeshBender::Stamp SplineMeshBender::CurrentStamp() const {
    Stamp s;
    if (const Spline* curve = spline.Get()) {
        s.splineIndex = spline.RawIndex();
        s.splineGeneration = spline.RawGeneration();
        s.splineVersion = curve->version();
    }
    if (const Mesh* mesh = source.Get()) {
        s.sourceIndex = source.RawIndex();
        s.sourceGeneration = source.RawGeneration();
        s.sourceVersion = mesh->version();
    }
    s.rotation = rotation;
    s.translation = translation;
    s.scale = scale;
    s.mode = mode;
    s.start = start;
    s.end = end;
    return s;
}

bool SplineMeshBender::ComputeIfNeeded() {
    Stamp now = CurrentStamp();
    // bentOnce lets the first call through whatever the default stamp holds.
    if (bentOnce && now == lastStamp) return false;
    lastStamp = now;
    bentOnce = true;
    Compute();
    return true;
}

void SplineMeshBender::Compute() {
    // Clearing comes before the checks, so a lost curve or source leaves an empty mesh and not the
    // previous bend.
    bent->Clear();
    const Spline* curve = spline.Get();
    const Mesh* mesh = source.Get();
    if (!curve || !mesh || mesh->vertexCount() == 0) return;

    const MeshData& from = mesh->data();
    const Quaternion turn = Quaternion::Euler(rotation);
    std::vector<Vector3> points(from.vertices.size());
    float minX = INFINITY, maxX = -INFINITY;
    for (size_t i = 0; i < points.size(); ++i) {
        // The extent along x is taken after this transform, so rotation decides which side of the
        // source runs along the curve.
        points[i] = turn * Vector3::Scale(from.vertices[i], scale) + translation;
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
    }
    const float meshLength = maxX - minX;
    const float curveLength = curve->length();
    const float s = std::clamp(start, 0.0f, curveLength);
    // The lower limit is s, so an end before the start gives an empty interval, never a negative
    // one.
    const float e = std::clamp(end, s, curveLength);

    int copies = 1;
    if (mode == MeshBenderFillingMode::Repeat) {
        // An interval of 7 and a mesh of length 2 give floor(3.5) = 3 copies. The small addition
        // keeps a ratio that rounding left just under a whole number from losing a copy. A mesh
        // flat in x gets none, which avoids dividing by zero.
        copies = meshLength > 0.0f ? static_cast<int>(std::floor((e - s) / meshLength + 1e-4f)) : 0;
    }
    // Maps a point's x to a distance along the curve. For a mesh from x = -1 to 1 and an interval
    // from 2 to 8, the point at x = 0 goes to 2 + 1 / 2 * 6 = 5 when stretched, to 2 + 2 + 1 = 5
    // in copy 1 of Repeat, and to 3 with Once.
    auto distanceOf = [&](float x, int copy) {
        float along = x - minX;
        switch (mode) {
            case MeshBenderFillingMode::StretchToInterval:
                return meshLength > 0.0f ? s + along / meshLength * (e - s) : s;
            case MeshBenderFillingMode::Repeat:
                return s + static_cast<float>(copy) * meshLength + along;
            case MeshBenderFillingMode::Once:
            default:
                return s + along;
        }
    };

    // Normals and UVs are optional and carried over only when there is one for each vertex.
    const bool hasNormals = from.normals.size() == from.vertices.size();
    const bool hasUv = from.uv.size() == from.vertices.size();
    const size_t n = points.size();
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    vertices.reserve(n * static_cast<size_t>(std::max(copies, 0)));
    for (int copy = 0; copy < copies; ++copy) {
        for (size_t i = 0; i < n; ++i) {
            CurveSample sample = curve->GetSampleAtDistance(distanceOf(points[i].x, copy));
            vertices.push_back(sample.Bend(points[i]));
            if (hasNormals) normals.push_back(sample.BendDirection(turn * from.normals[i]).normalized());
            if (hasUv) uv.push_back(from.uv[i]);
        }
        // Each copy appends its own n vertices, so its indices shift by that many: with n = 24,
        // index 5 of copy 2 becomes 53.
        const int offset = copy * static_cast<int>(n);
        for (int index : from.triangles) triangles.push_back(index + offset);
    }
    bent->SetVertices(std::move(vertices));
    if (hasNormals) bent->SetNormals(std::move(normals));
    if (hasUv) bent->SetUVs(std::move(uv));
    bent->SetTriangles(std::move(triangles));
}

// Nothing has to be invalidated after loading: these fields are all in the stamp, so the next
// ComputeIfNeeded notices a change.
void SplineMeshBender::Reflect(Reflector& r) {
    Component::Reflect(r);
    r.Field("spline", spline);
    r.Field("source", source);
    r.Field("rotation", rotation);
    r.Field("translation", translation);
    r.Field("scale", scale);
    r.Field("mode", mode);
    r.Field("intervalStart", start);
    r.Field("intervalEnd", end);
}

}  // namespace engine
