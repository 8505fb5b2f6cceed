#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace engine {

/// Geometry as the renderer uploads it: per-vertex arrays of equal length (uvs and
/// normals may be empty) and triangles as index triples.
struct MeshData {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;

    Bounds ComputeBounds() const;
    /// Empty when the arrays fit together, else what is wrong with them.
    std::string Problem() const;
};

/// The shared geometry of a built-in mesh; None gives an empty mesh.
const MeshData& PrimitiveMeshData(PrimitiveType type);
const Bounds& PrimitiveMeshBounds(PrimitiveType type);

/// A mesh built at run time (or authored). Each change bumps `version`, so a renderer
/// knows when to upload again. Setting triangles that point past the vertices is refused
/// with an error and leaves the triangles as they were.
class Mesh : public Asset {
public:
    Mesh() = default;
    explicit Mesh(MeshData data);

    const MeshData& data() const { return meshData; }
    const std::vector<Vector3>& vertices() const { return meshData.vertices; }
    const std::vector<Vector3>& normals() const { return meshData.normals; }
    const std::vector<Vector2>& uv() const { return meshData.uv; }
    const std::vector<int>& triangles() const { return meshData.triangles; }
    int vertexCount() const { return static_cast<int>(meshData.vertices.size()); }
    const Bounds& bounds() const { return meshBounds; }
    uint64_t version() const { return changeCount; }
    /// A hint for the renderer: this mesh changes often.
    bool isDynamic() const { return dynamic; }

    /// Vertices first; triangles are checked against the vertex count in force.
    void SetVertices(std::vector<Vector3> values);
    void SetNormals(std::vector<Vector3> values);
    void SetUVs(std::vector<Vector2> values);
    bool SetTriangles(std::vector<int> values);
    void Clear();
    void RecalculateBounds();
    /// Area-weighted vertex normals from the triangles.
    void RecalculateNormals();
    void MarkDynamic() { dynamic = true; }

    void Reflect(Reflector& r) override;

private:
    void Touch() { ++changeCount; }

    MeshData meshData;
    Bounds meshBounds;
    uint64_t changeCount = 0;
    bool dynamic = false;
};

}  // namespace engine
