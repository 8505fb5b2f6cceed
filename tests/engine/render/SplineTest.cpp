/*
 * Checks a curve that runs through nodes and a bender that lays a source mesh along a stretch of
 * that curve. The curve tests build a World, set nodes and compare samples, taken by distance or
 * by node units, with points worked out by hand. The bender tests share a fixture with a straight
 * curve ten units long; they change an input, call ComputeIfNeeded, and then read result(),
 * because the mesh is rebuilt in that call and not in the setters. The closing tests reach the
 * same two components by their registered names, once by loading a JSON template and once by
 * looking them up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/content/AssetRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/Renderer.h"
#include "engine/render/Spline.h"
#include "engine/render/SplineMeshBender.h"
#include "tests/support/TestLog.h"

namespace engine {
namespace {

// Compares axis by axis, so a failure names the axis that is off, and prints the whole vector
// beside it. The default tolerance suits straight lines; curved cases pass a looser one.
void ExpectNear(Vector3 got, Vector3 want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance) << got;
    EXPECT_NEAR(got.y, want.y, tolerance) << got;
    EXPECT_NEAR(got.z, want.z, tolerance) << got;
}

// The direction is a point in the same space as the position, not an offset from it. In the first
// sample case the node at x = 10 has its direction at 40/3, which is 10/3 beyond the node. A
// direction equal to the position therefore means a handle of no length.
SplineNode Node(Vector3 position, Vector3 direction) {
    SplineNode n;
    n.position = position;
    n.direction = direction;
    return n;
}

// A cubic quarter of a circle of radius 10 about the origin, from +x to +z.
constexpr float Handle = 10.0f * 0.5522847f;

// Expected results for one curve, sampled at distance zero, at half its length and at its full
// length. Length and location have separate tolerances because a cubic only approximates a circle,
// and the error in its summed length differs from the error at a single point.
struct SampleCase {
    const char* name;
    std::vector<SplineNode> nodes;
    float length;
    float lengthTolerance;
    Vector3 atStart, atHalf, atEnd;
    Vector3 tangentAtStart, tangentAtHalf, tangentAtEnd;
    float locationTolerance;
};

TEST(Spline, SamplesAtStartHalfAndFullLength) {
    // The sine and cosine of 45 degrees, about 0.7071. Halfway along the quarter circle the point
    // is therefore near (7.07, 0, 7.07), and the unit tangent there is (-0.7071, 0, 0.7071).
    const float r = 1.0f / std::sqrt(2.0f);
    const SampleCase cases[] = {
        {"straight with even handles",
         {Node({0, 0, 0}, {10.0f / 3, 0, 0}), Node({10, 0, 0}, {40.0f / 3, 0, 0})},
         10.0f,
         1e-3f,
         {0, 0, 0},
         {5, 0, 0},
         {10, 0, 0},
         {1, 0, 0},
         {1, 0, 0},
         {1, 0, 0},
         1e-3f},
        // Uneven handles bunch the parameter near one end; sampling by distance does not.
        {"straight with uneven handles",
         {Node({0, 0, 0}, {8, 0, 0}), Node({10, 0, 0}, {10.5f, 0, 0})},
         10.0f,
         1e-3f,
         {0, 0, 0},
         {5, 0, 0},
         {10, 0, 0},
         {1, 0, 0},
         {1, 0, 0},
         {1, 0, 0},
         1e-3f},
        // Handles on their nodes make straight legs that meet at the middle node.
        {"two straight legs",
         {Node({0, 0, 0}, {0, 0, 0}), Node({10, 0, 0}, {10, 0, 0}), Node({10, 0, 10}, {10, 0, 10})},
         20.0f,
         1e-3f,
         {0, 0, 0},
         {10, 0, 0},
         {10, 0, 10},
         {1, 0, 0},
         {1, 0, 0},
         {0, 0, 1},
         1e-3f},
        {"quarter circle",
         {Node({10, 0, 0}, {10, 0, Handle}), Node({0, 0, 10}, {-Handle, 0, 10})},
         10.0f * Mathf::PI / 2,
         2e-2f,
         {10, 0, 0},
         {10 * r, 0, 10 * r},
         {0, 0, 10},
         {0, 0, 1},
         {-r, 0, r},
         {-1, 0, 0},
         1e-2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        auto& spline = world.CreateGameObject("Curve").AddComponent<Spline>();
        spline.SetNodes(c.nodes);
        // Later distances come from this measured length and not from the expected one, so the
        // small length error of the arc cannot shift the half and end samples.
        const float length = spline.length();
        EXPECT_NEAR(length, c.length, c.lengthTolerance);

        CurveSample start = spline.GetSampleAtDistance(0.0f);
        // For the two straight legs this is distance 10, exactly on the middle node. The expected
        // tangent is that of the first leg, so a distance that falls on a joint belongs to the
        // piece that ends there.
        CurveSample half = spline.GetSampleAtDistance(length / 2);
        CurveSample end = spline.GetSampleAtDistance(length);
        ExpectNear(start.location, c.atStart, c.locationTolerance);
        ExpectNear(half.location, c.atHalf, c.locationTolerance);
        ExpectNear(end.location, c.atEnd, c.locationTolerance);
        ExpectNear(start.tangent, c.tangentAtStart, 1e-2f);
        ExpectNear(half.tangent, c.tangentAtHalf, 1e-2f);
        ExpectNear(end.tangent, c.tangentAtEnd, 1e-2f);
        EXPECT_FLOAT_EQ(start.distanceInCurve, 0.0f);
        EXPECT_FLOAT_EQ(half.distanceInCurve, length / 2);
        EXPECT_FLOAT_EQ(end.distanceInCurve, length);
        // Time counts in node units, one for each piece between neighbouring nodes, so three nodes
        // end at 2 and two nodes end at 1.
        EXPECT_NEAR(end.timeInCurve, static_cast<float>(c.nodes.size() - 1), 1e-4f);
    }
}

TEST(Spline, DistancesOutsideTheCurveClampToItsEnds) {
    World world;
    auto& spline = world.CreateGameObject("Curve").AddComponent<Spline>();
    spline.SetNodes({Node({0, 0, 0}, {0, 0, 0}), Node({0, 0, 4}, {0, 0, 4})});
    ExpectNear(spline.GetSampleAtDistance(-3.0f).location, {0, 0, 0});
    ExpectNear(spline.GetSampleAtDistance(99.0f).location, {0, 0, 4});
    // NaN compares false with every number, so a clamp built from plain comparisons may let it
    // through. The start of the curve is the required answer.
    ExpectNear(spline.GetSampleAtDistance(NAN).location, {0, 0, 0});
}

// The whole part of the argument picks the piece and the fraction the place within it. Values past
// the last node clamp, so 7 gives the same point as 2.
TEST(Spline, SamplingByNodeUnitsReachesEachNode) {
    World world;
    auto& spline = world.CreateGameObject("Curve").AddComponent<Spline>();
    spline.SetNodes({Node({0, 0, 0}, {0, 0, 0}), Node({10, 0, 0}, {10, 0, 0}), Node({10, 0, 10}, {10, 0, 10})});
    ExpectNear(spline.GetSample(0.0f).location, {0, 0, 0});
    ExpectNear(spline.GetSample(1.0f).location, {10, 0, 0});
    ExpectNear(spline.GetSample(2.0f).location, {10, 0, 10});
    // With both handles on their nodes, the cubic weights at one half add up to 1/2 for each end,
    // so the sample is the midpoint of the second leg. Its distance is the first leg's 10 plus 5,
    // the 15 checked below.
    ExpectNear(spline.GetSample(1.5f).location, {10, 0, 5});
    ExpectNear(spline.GetSample(7.0f).location, {10, 0, 10});
    EXPECT_NEAR(spline.GetSample(1.5f).distanceInCurve, 15.0f, 1e-3f);
}

// No piece exists until there are two nodes, yet sampling must still return something usable: the
// origin for an empty curve, and the node's own position for a single node, whatever distance is
// asked for.
TEST(Spline, FewerThanTwoNodesHaveNoLength) {
    World world;
    auto& spline = world.CreateGameObject("Curve").AddComponent<Spline>();
    EXPECT_FLOAT_EQ(spline.length(), 0.0f);
    ExpectNear(spline.GetSampleAtDistance(1.0f).location, {0, 0, 0});
    spline.AddNode(Node({3, 0, 0}, {3, 0, 1}));
    EXPECT_FLOAT_EQ(spline.length(), 0.0f);
    ExpectNear(spline.GetSampleAtDistance(1.0f).location, {3, 0, 0});
}

TEST(Spline, MovingANodeChangesTheLengthAndTheVersion) {
    test::LogCapture log;
    World world;
    auto& spline = world.CreateGameObject("Curve").AddComponent<Spline>();
    spline.SetNodes({Node({0, 0, 0}, {0, 0, 0}), Node({0, 0, 4}, {0, 0, 4})});
    EXPECT_NEAR(spline.length(), 4.0f, 1e-4f);
    const uint64_t before = spline.version();

    // Position and direction are set separately. Both go to 6 so that the handle lies on its node
    // again and the leg is a plain straight line of length 6.
    spline.SetNodePosition(1, {0, 0, 6});
    spline.SetNodeDirection(1, {0, 0, 6});
    EXPECT_GT(spline.version(), before);
    EXPECT_NEAR(spline.length(), 6.0f, 1e-4f);

    const uint64_t moved = spline.version();
    spline.SetNodePosition(1, {0, 0, 6});
    EXPECT_EQ(spline.version(), moved) << "the same place is no change";

    // Only indices 0 and 1 exist here. A bad index must log one error and leave the curve
    // untouched, which the unchanged version shows.
    spline.SetNodePosition(5, {1, 1, 1});
    EXPECT_EQ(log.Count("no node 5", LogLevel::Error), 1);
    EXPECT_EQ(spline.version(), moved);
}

// A bar one unit long along x, one unit high, on the x-y plane.
std::unique_ptr<Mesh> Bar() {
    auto mesh = std::make_unique<Mesh>();
    // The order matters to the tests below: vertices 0 and 1 are at the start of the bar and 2 and
    // 3 at its end, so one placed copy gives x values in the pattern start, start, end, end.
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    mesh->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    // A fatal ASSERT cannot be used here, because it returns without a value and this function has
    // to return the mesh.
    EXPECT_TRUE(mesh->SetTriangles({0, 1, 2, 0, 2, 3}));
    return mesh;
}

// Puts the curve, the renderer and the bender on one object, which lets the bender feed the
// renderer beside it, and gives the bender the one-unit bar as its source.
class SplineMeshBenderTest : public ::testing::Test {
protected:
    SplineMeshBenderTest()
        : object(world.CreateGameObject("Hose")),
          spline(object.AddComponent<Spline>()),
          renderer(object.AddComponent<MeshRenderer>()),
          bender(object.AddComponent<SplineMeshBender>()),
          bar(Bar()) {
        // The curve runs straight along x from 0 to 10, so the distance along it equals the x
        // coordinate and expected vertices can be read off directly.
        spline.SetNodes({Node({0, 0, 0}, {0, 0, 0}), Node({10, 0, 0}, {10, 0, 0})});
        bender.SetSource(bar.get(), Vector3::zero(), Vector3::one());
    }

    // Reduces the bent mesh to its x values, which on the straight curve tell at what distance
    // each vertex landed.
    std::vector<float> Xs() const {
        std::vector<float> xs;
        for (Vector3 v : bender.result().vertices()) xs.push_back(v.x);
        return xs;
    }

    // Fields are initialised in the order declared here, whatever the constructor's list says. The
    // world has to come before the object made in it, and the object before the components added
    // to it.
    World world;
    GameObject& object;
    Spline& spline;
    MeshRenderer& renderer;
    SplineMeshBender& bender;
    std::unique_ptr<Mesh> bar;
};

TEST_F(SplineMeshBenderTest, StretchesTheSourceOverTheIntervalAndFeedsTheRenderer) {
    bender.SetInterval(&spline, 0.0f, 5.0f);
    ASSERT_TRUE(bender.ComputeIfNeeded());
    // Compares addresses: the renderer shows the bender's own mesh and not a copy of it.
    EXPECT_EQ(renderer.mesh.Get(), &bender.result());
    const auto& v = bender.result().vertices();
    ASSERT_EQ(v.size(), 4u);
    ExpectNear(v[0], {0, 0, 0});
    ExpectNear(v[1], {0, 1, 0});
    // The bar's far end at x = 1 is mapped to the interval's end at 5, while its height of 1 stays
    // as it was. Stretching acts only along the curve.
    ExpectNear(v[2], {5, 1, 0});
    ExpectNear(v[3], {5, 0, 0});
    EXPECT_EQ(bender.result().triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(bender.result().uv(), bar->uv());
    ExpectNear(bender.result().normals()[0], {0, 0, -1});
}

// Each input is changed alone, with a compute after it, so every expected true can be traced to
// one cause. The steps build on one another, because a compute also settles the change before it.
TEST_F(SplineMeshBenderTest, ReportsAChangeOnlyWhenSomethingChanged) {
    bender.SetInterval(&spline, 0.0f, 5.0f);
    EXPECT_TRUE(bender.ComputeIfNeeded());
    EXPECT_FALSE(bender.ComputeIfNeeded());
    // This overload takes no curve and keeps the one set earlier.
    bender.SetInterval(0.0f, 5.0f);
    EXPECT_FALSE(bender.ComputeIfNeeded()) << "the same interval again";
    bender.SetInterval(0.0f, 8.0f);
    EXPECT_TRUE(bender.ComputeIfNeeded());
    // The bender is not told of this change; it has to notice by itself that its curve is
    // different.
    spline.SetNodePosition(1, {20, 0, 0});
    EXPECT_TRUE(bender.ComputeIfNeeded()) << "the curve moved";
    bender.scale = {1, 2, 1};
    EXPECT_TRUE(bender.ComputeIfNeeded());
    // The bar is edited in place, so the source pointer stays the same. Comparing pointers alone
    // would miss this change.
    bar->SetVertices({{0, 0, 0}, {0, 1, 0}, {2, 1, 0}, {2, 0, 0}});
    EXPECT_TRUE(bender.ComputeIfNeeded()) << "the source changed";
}

TEST_F(SplineMeshBenderTest, FillingModesPlaceTheSourceAtItsOwnLengthOrStretchIt) {
    struct Case {
        const char* name;
        MeshBenderFillingMode mode;
        float start, end;
        std::vector<float> xs;
    };
    // The bar is one unit long. Once puts it at 2 to 3 and leaves the rest of the interval empty.
    // Repeat over 1 to 3.5 has room for two whole copies and leaves the last half unit bare, and
    // an interval of 0.5 holds none, which gives an empty mesh. Stretching to 40 stops at 10,
    // where the curve ends.
    const Case cases[] = {
        {"stretch", MeshBenderFillingMode::StretchToInterval, 2.0f, 6.0f, {2, 2, 6, 6}},
        {"once", MeshBenderFillingMode::Once, 2.0f, 6.0f, {2, 2, 3, 3}},
        {"repeat", MeshBenderFillingMode::Repeat, 1.0f, 3.5f, {1, 1, 2, 2, 2, 2, 3, 3}},
        {"stretch past the end", MeshBenderFillingMode::StretchToInterval, 4.0f, 40.0f, {4, 4, 10, 10}},
        {"repeat with no room", MeshBenderFillingMode::Repeat, 0.0f, 0.5f, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bender.mode = c.mode;
        bender.SetInterval(&spline, c.start, c.end);
        bender.ComputeIfNeeded();
        std::vector<float> xs = Xs();
        // Fatal, because the loop below indexes both lists by the same position.
        ASSERT_EQ(xs.size(), c.xs.size());
        for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.xs[i], 1e-3f) << i;
        // Each copy has four vertices and six triangle indices, so eight vertices mean 8 / 4 * 6 =
        // 12 indices, and no vertices mean none.
        EXPECT_EQ(bender.result().triangles().size(), c.xs.size() / 4 * 6);
    }
}

// The interval covers both legs, so the bar's far end lands at distance 20, the last node. The bar
// has vertices only at its two ends, so the checks concern those and not the corner itself.
TEST_F(SplineMeshBenderTest, BendsRoundACornerKeepingItsHeight) {
    spline.SetNodes({Node({0, 0, 0}, {0, 0, 0}), Node({10, 0, 0}, {10, 0, 0}), Node({10, 0, 10}, {10, 0, 10})});
    bender.SetInterval(&spline, 0.0f, 20.0f);
    bender.ComputeIfNeeded();
    const auto& v = bender.result().vertices();
    ASSERT_EQ(v.size(), 4u);
    ExpectNear(v[2], {10, 1, 10});
    ExpectNear(v[3], {10, 0, 10});
    // The source's normal faced -z across the first leg; on the second leg, running +z, it faces +x.
    ExpectNear(bender.result().normals()[3], {1, 0, 0}, 1e-2f);
}

TEST_F(SplineMeshBenderTest, WithoutACurveOrASourceTheResultIsEmpty) {
    bender.SetInterval(nullptr, 0.0f, 5.0f);
    EXPECT_TRUE(bender.ComputeIfNeeded());
    EXPECT_EQ(bender.result().vertexCount(), 0);
    // The curve is given back first, so that only the missing source can account for the empty
    // mesh.
    bender.SetInterval(&spline, 0.0f, 5.0f);
    bender.source = nullptr;
    bender.ComputeIfNeeded();
    EXPECT_EQ(bender.result().vertexCount(), 0);
}

// The types are registered before the template is instantiated, because the JSON names its
// components by their registered names.
TEST(SplineContent, AnAuthoredCurveAndBenderLoadTheirFields) {
    test::LogCapture log;
    RegisterRenderTypes();
    World world;
    world.GetOrAddSystem<AssetRegistry>();
    Template hose("Hose.json", nlohmann::json::parse(R"({
        "name": "Hose",
        "components": [
          {"type": "engine.Spline", "fields": {"nodes": [
            {"position": [0, 0, 0], "direction": [0, 0, 0]},
            {"position": [0, 0, 4], "direction": [0, 0, 4], "scale": [2, 1], "roll": 10}]}},
          {"type": "engine.SplineMeshBender", "fields": {"spline": ".", "mode": "Repeat", "scale": [1, 2, 1],
                                                         "intervalStart": 1, "intervalEnd": 3}}]})"));
    GameObject* made = Instantiate(hose);
    ASSERT_NE(made, nullptr);
    auto* spline = made->GetComponent<Spline>();
    auto* bender = made->GetComponent<SplineMeshBender>();
    ASSERT_NE(spline, nullptr);
    ASSERT_NE(bender, nullptr);
    EXPECT_NEAR(spline->length(), 4.0f, 1e-4f);
    EXPECT_EQ(spline->nodes()[1].scale, (Vector2{2, 1}));
    EXPECT_FLOAT_EQ(spline->nodes()[1].roll, 10.0f);
    // The "." in the template stands for the object itself, so the reference resolves to the
    // Spline beside the bender.
    EXPECT_EQ(bender->spline.Get(), spline);
    EXPECT_EQ(bender->mode, MeshBenderFillingMode::Repeat);
    EXPECT_EQ(bender->scale, (Vector3{1, 2, 1}));
    EXPECT_FLOAT_EQ(bender->intervalStart(), 1.0f);
    EXPECT_FLOAT_EQ(bender->intervalEnd(), 3.0f);
    // The capture has been open since before registration, so an error logged at any step of
    // loading fails the test even if the fields came out right.
    EXPECT_TRUE(log.errors().empty());
}

// Registers the types itself instead of relying on the test above, so it also passes when run
// alone.
TEST(SplineTypes, RegisterByTheirFullNames) {
    RegisterRenderTypes();
    for (const char* name : {"engine.Spline", "engine.SplineMeshBender"}) {
        SCOPED_TRACE(name);
        const TypeInfo* info = TypeRegistry::Global().Find(name);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->kind, TypeKind::Component);
        // Being found is not enough for a component: it must also carry a create function.
        EXPECT_TRUE(info->create);
    }
}

}  // namespace
}  // namespace engine
