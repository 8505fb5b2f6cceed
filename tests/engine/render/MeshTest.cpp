/*
 * Checks the built-in shapes and meshes filled at run time. Both hold MeshData, whose Problem()
 * check and clockwise winding are the rules tested here; run-time meshes also track a version and
 * bounds as their arrays change, and refuse triangle lists that do not fit their vertices.
 */
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "tests/support/TestLog.h"

namespace engine {
namespace {

TEST(Mesh, PrimitivesAreWellFormedCentredAndFaceOutwards) {
    struct Case {
        const char* name;
        PrimitiveType type;
        Vector3 size;
    };
    // Capsule and cylinder are two units tall, the plane lies flat in x and z, and the quad stands
    // in x and y.
    const Case cases[] = {
        {"cube", PrimitiveType::Cube, {1, 1, 1}},       {"sphere", PrimitiveType::Sphere, {1, 1, 1}},
        {"capsule", PrimitiveType::Capsule, {1, 2, 1}}, {"cylinder", PrimitiveType::Cylinder, {1, 2, 1}},
        {"plane", PrimitiveType::Plane, {10, 0, 10}},   {"quad", PrimitiveType::Quad, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshData& d = PrimitiveMeshData(c.type);
        EXPECT_EQ(d.Problem(), "");
        // Without triangles the winding loop below would pass having checked nothing.
        ASSERT_FALSE(d.triangles.empty());
        Bounds b = PrimitiveMeshBounds(c.type);
        EXPECT_NEAR(b.center.magnitude(), 0.0f, 1e-4f);
        EXPECT_NEAR(b.size().x, c.size.x, 1e-3f);
        EXPECT_NEAR(b.size().y, c.size.y, 1e-3f);
        EXPECT_NEAR(b.size().z, c.size.z, 1e-3f);
        // Clockwise seen from the front: the winding's cross product points along the normals.
        for (size_t i = 0; i < d.triangles.size(); i += 3) {
            auto a = static_cast<size_t>(d.triangles[i]), bi = static_cast<size_t>(d.triangles[i + 1]),
                 ci = static_cast<size_t>(d.triangles[i + 2]);
            Vector3 face = Vector3::Cross(d.vertices[bi] - d.vertices[a], d.vertices[ci] - d.vertices[a]);
            if (face.sqrMagnitude() < 1e-12f) continue;  // the poles' slivers
            // Only the sign of the dot product matters, so the sum of the three normals need not
            // be normalised.
            Vector3 n = d.normals[a] + d.normals[bi] + d.normals[ci];
            ASSERT_GT(Vector3::Dot(face, n), 0.0f) << "triangle " << i / 3;
        }
    }
    EXPECT_TRUE(PrimitiveMeshData(PrimitiveType::None).vertices.empty());
}

TEST(Mesh, RunTimeMeshKeepsItsArraysAndBounds) {
    test::LogCapture log;
    Mesh m;
    m.SetName("Wall");
    m.MarkDynamic();
    // Taken before the edits, to show that they raise the version.
    uint64_t v0 = m.version();
    // The last corner is pulled to z = -1 so that the bounds have depth.
    m.SetVertices({{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {2, 3, -1}});
    m.SetUVs({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    // Vertices go in first, because indices are checked against the current vertex count.
    ASSERT_TRUE(m.SetTriangles({0, 2, 1, 1, 2, 3}));
    m.RecalculateNormals();
    EXPECT_GT(m.version(), v0);
    EXPECT_TRUE(m.isDynamic());
    EXPECT_EQ(m.data().Problem(), "");
    // The bounds follow the vertices without a separate call to recompute them.
    EXPECT_EQ(m.bounds().min(), (Vector3{0, 0, -1}));
    EXPECT_EQ(m.bounds().max(), (Vector3{2, 3, 0}));
    // Vertex 0 belongs to the first triangle alone, whose edges (0, 3, 0) and (2, 0, 0) have the
    // cross product (0, 0, -6), hence a normal of -z.
    EXPECT_NEAR(m.normals()[0].z, -1.0f, 1e-4f);
    EXPECT_TRUE(log.errors().empty());
    m.Clear();
    EXPECT_EQ(m.vertexCount(), 0);
    EXPECT_TRUE(m.triangles().empty());
}

TEST(Mesh, TrianglesPastTheVerticesAreRefused) {
    test::LogCapture log;
    Mesh m;
    m.SetName("Wall");
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    ASSERT_TRUE(m.SetTriangles({0, 1, 2}));
    struct Case {
        const char* name;
        std::vector<int> triangles;
    };
    // With three vertices the valid indices are 0 to 2, and the list's length must be a multiple
    // of three.
    const Case cases[] = {{"index past the end", {0, 1, 3}}, {"negative index", {0, -1, 2}}, {"not triples", {0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case so that exactly one error can be expected below.
        log.Clear();
        EXPECT_FALSE(m.SetTriangles(c.triangles));
        // A refused list leaves the previous triangles in place.
        EXPECT_EQ(m.triangles(), (std::vector<int>{0, 1, 2}));
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find("Mesh 'Wall'"), std::string::npos);
    }
}

}  // namespace
}  // namespace engine
