/*
 * Checks and edits triangle meshes, and builds six primitive shapes once, on first use. The shape
 * makers append vertices and index triples to a Builder, which lets a cylinder's side and caps
 * share one mesh. A Mesh tests its data in the constructor, in SetTriangles and after a reflector
 * has written to it, and its setters end in Touch. Set vertices before triangles, because indices
 * are checked against the vertex count of that moment.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

Bounds MeshData::ComputeBounds() const {
    if (vertices.empty()) return {};
    // Both corners start at a real vertex, so a mesh far from the origin does not have its box
    // stretched to reach it.
    Vector3 lo = vertices.front(), hi = vertices.front();
    for (Vector3 v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    return Bounds((lo + hi) * 0.5f, hi - lo);
}

// An empty string means the data is consistent. Normals and uvs may be missing altogether, but
// when present there must be one per vertex. The sign is tested before the cast, which would turn
// a negative index into a huge one.
std::string MeshData::Problem() const {
    size_t n = vertices.size();
    if (!normals.empty() && normals.size() != n) return Str(normals.size(), " normals for ", n, " vertices");
    if (!uv.empty() && uv.size() != n) return Str(uv.size(), " uvs for ", n, " vertices");
    if (triangles.size() % 3 != 0) return Str(triangles.size(), " triangle indices is not a multiple of 3");
    for (int i : triangles) {
        if (i < 0 || static_cast<size_t>(i) >= n) return Str("triangle index ", i, " is outside the ", n, " vertices");
    }
    return {};
}

namespace {

struct Builder {
    MeshData d;
    // Returns the new vertex's index for use in Quad and Tri. Adding all three attributes together
    // keeps the arrays equally long.
    int Add(Vector3 p, Vector3 n, Vector2 t) {
        d.vertices.push_back(p);
        d.normals.push_back(n);
        d.uv.push_back(t);
        return static_cast<int>(d.vertices.size()) - 1;
    }
    // Clockwise seen from the front, as the engine's left-handed convention draws.
    void Quad(int a, int b, int c, int e) { d.triangles.insert(d.triangles.end(), {a, b, c, a, c, e}); }
    void Tri(int a, int b, int c) { d.triangles.insert(d.triangles.end(), {a, b, c}); }
};

// A flat face of the unit box: centre c, axes u and v spanning it (half sizes), normal n = u x v.
void BoxFace(Builder& b, Vector3 n, Vector3 u, Vector3 v) {
    // The centre lies half a unit out along the normal. Each face adds four vertices of its own,
    // since corners shared between faces would need several normals.
    Vector3 c = n * 0.5f;
    int i0 = b.Add(c - u - v, n, {0, 0});
    int i1 = b.Add(c - u + v, n, {0, 1});
    int i2 = b.Add(c + u + v, n, {1, 1});
    int i3 = b.Add(c + u - v, n, {1, 0});
    b.Quad(i0, i1, i2, i3);
}

MeshData MakeCube() {
    Builder b;
    const float h = 0.5f;
    BoxFace(b, {0, 0, -1}, {h, 0, 0}, {0, h, 0});
    BoxFace(b, {0, 0, 1}, {-h, 0, 0}, {0, h, 0});
    BoxFace(b, {1, 0, 0}, {0, 0, h}, {0, h, 0});
    BoxFace(b, {-1, 0, 0}, {0, 0, -h}, {0, h, 0});
    BoxFace(b, {0, 1, 0}, {h, 0, 0}, {0, 0, h});
    BoxFace(b, {0, -1, 0}, {h, 0, 0}, {0, 0, -h});
    return b.d;
}

// Rings of a surface of revolution about y: profile points (radius, height) from bottom to top.
void Revolve(Builder& b, const std::vector<std::array<float, 2>>& profile, const std::vector<Vector3>& profileNormals,
             int segments) {
    int rows = static_cast<int>(profile.size());
    // Indices start after whatever the builder already holds.
    int base = static_cast<int>(b.d.vertices.size());
    for (int r = 0; r < rows; ++r) {
        // The last column repeats the position of the first, because the seam needs both u = 0 and
        // u = 1. With 24 segments each row therefore has 25 vertices. The v coordinate divides by
        // rows - 1, so a profile needs at least two rows.
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            float ca = std::cos(a), sa = std::sin(a);
            Vector3 p{profile[r][0] * ca, profile[r][1], profile[r][0] * sa};
            Vector3 pn = profileNormals[r];
            Vector3 n{pn.x * ca, pn.y, pn.x * sa};
            b.Add(p, n.normalized(), {static_cast<float>(s) / segments, static_cast<float>(r) / (rows - 1)});
        }
    }
    int stride = segments + 1;
    for (int r = 0; r + 1 < rows; ++r) {
        for (int s = 0; s < segments; ++s) {
            int i0 = base + r * stride + s, i1 = i0 + stride;
            b.Quad(i0, i1, i1 + 1, i0 + 1);
        }
    }
}

void Cap(Builder& b, float y, float radius, bool up, int segments) {
    Vector3 n = up ? Vector3::up() : Vector3::down();
    // The rim gets its own vertices rather than reusing the side's, whose normals point outwards
    // instead of along y.
    int centre = b.Add({0, y, 0}, n, {0.5f, 0.5f});
    int first = static_cast<int>(b.d.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
        b.Add({radius * std::cos(a), y, radius * std::sin(a)}, n,
              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s) {
        // The order flips with the facing, so that both caps are clockwise seen from outside.
        if (up)
            b.Tri(centre, first + s + 1, first + s);
        else
            b.Tri(centre, first + s, first + s + 1);
    }
}

constexpr int RoundSegments = 24;

MeshData MakeSphere(float radius, float halfStraight) {
    // A sphere is a capsule without its straight part.
    std::vector<std::array<float, 2>> profile;
    std::vector<Vector3> normals;
    // Each hemisphere has 9 rows, and the equator appears in both, 18 rows in all. The band
    // between the two equator rows is the capsule's straight side; with halfStraight 0 they
    // coincide and the band has no area. Radius 0.5 and halfStraight 0.5 span y from -1 to 1.
    const int half = 8;
    for (int i = 0; i <= half; ++i) {
        float a = -Mathf::PI * 0.5f + Mathf::PI * 0.5f * static_cast<float>(i) / half;
        profile.push_back({radius * std::cos(a), -halfStraight + radius * std::sin(a)});
        normals.push_back({std::cos(a), std::sin(a), 0});
    }
    for (int i = 0; i <= half; ++i) {
        float a = Mathf::PI * 0.5f * static_cast<float>(i) / half;
        profile.push_back({radius * std::cos(a), halfStraight + radius * std::sin(a)});
        normals.push_back({std::cos(a), std::sin(a), 0});
    }
    Builder b;
    Revolve(b, profile, normals, RoundSegments);
    return b.d;
}

MeshData MakeCylinder() {
    Builder b;
    Revolve(b, {{0.5f, -1.0f}, {0.5f, 1.0f}}, {Vector3::right(), Vector3::right()}, RoundSegments);
    Cap(b, 1.0f, 0.5f, true, RoundSegments);
    Cap(b, -1.0f, 0.5f, false, RoundSegments);
    return b.d;
}

MeshData MakePlane() {
    Builder b;
    const int cells = 10;
    // Ten cells a side need 11 x 11 = 121 shared vertices, centred on the origin and spanning -5
    // to 5.
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            b.Add({static_cast<float>(x) - 5.0f, 0, static_cast<float>(z) - 5.0f}, Vector3::up(),
                  {static_cast<float>(x) / cells, static_cast<float>(z) / cells});
        }
    }
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            int i0 = z * (cells + 1) + x, i1 = i0 + cells + 1;
            b.Quad(i0, i1, i1 + 1, i0 + 1);
        }
    }
    return b.d;
}

MeshData MakeQuad() {
    Builder b;
    BoxFace(b, Vector3::back(), {0.5f, 0, 0}, {0, 0.5f, 0});
    // BoxFace puts the face at z = -0.5; this moves it onto the object's origin.
    for (Vector3& v : b.d.vertices) v.z = 0.0f;
    return b.d;
}

}  // namespace

const MeshData& PrimitiveMeshData(PrimitiveType type) {
    // The order must match the values of PrimitiveType, which index this array directly.
    static const std::array<MeshData, 6> meshes = {
        MakeSphere(0.5f, 0.0f), MakeSphere(0.5f, 0.5f), MakeCylinder(), MakeCube(), MakePlane(), MakeQuad()};
    static const MeshData empty;
    int i = static_cast<int>(type);
    return i >= 0 && i < static_cast<int>(meshes.size()) ? meshes[static_cast<size_t>(i)] : empty;
}

const Bounds& PrimitiveMeshBounds(PrimitiveType type) {
    static const std::array<Bounds, 7> bounds = [] {
        std::array<Bounds, 7> b{};
        // Slot 0 belongs to the value -1, for which the mesh is empty, so its bounds are the
        // default. Types outside the range are sent to that slot as well.
        for (int i = -1; i < 6; ++i)
            b[static_cast<size_t>(i + 1)] = PrimitiveMeshData(static_cast<PrimitiveType>(i)).ComputeBounds();
        return b;
    }();
    int i = static_cast<int>(type) + 1;
    return bounds[static_cast<size_t>(i >= 0 && i < 7 ? i : 0)];
}

Mesh::Mesh(MeshData data) : meshData(std::move(data)) {
    if (std::string problem = meshData.Problem(); !problem.empty()) {
        Log::Error(Str("Mesh data refused: ", problem));
        meshData = {};
    }
    RecalculateBounds();
}

void Mesh::SetVertices(std::vector<Vector3> values) {
    meshData.vertices = std::move(values);
    RecalculateBounds();
    Touch();
}

void Mesh::SetNormals(std::vector<Vector3> values) {
    meshData.normals = std::move(values);
    Touch();
}

void Mesh::SetUVs(std::vector<Vector2> values) {
    meshData.uv = std::move(values);
    Touch();
}

bool Mesh::SetTriangles(std::vector<int> values) {
    // The probe holds only a vertex count and the new indices, so normals or uvs still sized for
    // earlier vertices do not cause a refusal. On failure the old triangles stay in place.
    MeshData probe;
    probe.vertices.resize(meshData.vertices.size());
    probe.triangles = std::move(values);
    if (std::string problem = probe.Problem(); !problem.empty()) {
        Log::Error(Str("Mesh '", name(), "': triangles refused: ", problem));
        return false;
    }
    meshData.triangles = std::move(probe.triangles);
    Touch();
    return true;
}

void Mesh::Clear() {
    meshData = {};
    meshBounds = {};
    Touch();
}

void Mesh::RecalculateBounds() { meshBounds = meshData.ComputeBounds(); }

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(meshData.vertices.size());
    const auto& v = meshData.vertices;
    const auto& t = meshData.triangles;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        auto a = static_cast<size_t>(t[i]), b = static_cast<size_t>(t[i + 1]), c = static_cast<size_t>(t[i + 2]);
        // The cross product is left unnormalised: its length is twice the triangle's area, so
        // larger triangles weigh more in a shared vertex's normal. Clockwise winding makes it
        // point to the front.
        Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        n[a] += face;
        n[b] += face;
        n[c] += face;
    }
    for (Vector3& x : n) x = x.normalized();
    meshData.normals = std::move(n);
    Touch();
}

void Mesh::Reflect(Reflector& r) {
    r.Field("vertices", meshData.vertices);
    r.Field("normals", meshData.normals);
    r.Field("uv", meshData.uv);
    r.Field("triangles", meshData.triangles);
    // When the reflector writes, the fields are filled directly and bypass the setters, so the
    // check, the bounds and the Touch happen here. The check must come first, so that the bounds
    // match the data that is kept.
    if (r.IsWriting()) {
        if (std::string problem = meshData.Problem(); !problem.empty()) {
            Log::Error(Str("Mesh '", name(), "': ", problem, "; the mesh is left empty"));
            meshData = {};
        }
        RecalculateBounds();
        Touch();
    }
}

}  // namespace engine
