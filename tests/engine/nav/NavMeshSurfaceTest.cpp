/*
 * Checks how a surface turns marked colliders into blocked grid cells, and what paths come out of
 * that grid. The surface tests place boxes in a world, rebuild where something changed, and query
 * through the surface. The grid tests skip the world and block shapes directly: reset sets the
 * size, blocking marks cells, and finishing must come before the path queries. Results are judged
 * by status, by end points and by whether each leg stays clear.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavGrid.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"

namespace engine {
namespace {

// Sums the legs in the ground plane, ignoring height. A path with fewer than two corners has
// length 0.
float PathLength(const NavMeshPath& p) {
    float total = 0;
    for (size_t i = 1; i < p.corners.size(); ++i) {
        total += std::hypot(p.corners[i].x - p.corners[i - 1].x, p.corners[i].z - p.corners[i - 1].z);
    }
    return total;
}

/// Every leg of the path stays on walkable cells.
void ExpectClear(const NavGrid& grid, const NavMeshPath& p) {
    for (size_t i = 1; i < p.corners.size(); ++i) {
        Vector2 a{p.corners[i - 1].x, p.corners[i - 1].z}, b{p.corners[i].x, p.corners[i].z};
        EXPECT_TRUE(grid.LineOfSight(a, b)) << "leg " << i << " from " << a << " to " << b;
    }
}

class NavMeshSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& go = w.CreateGameObject("Sea");
        surface = &go.AddComponent<NavMeshSurface>();
        surface->size = {40, 10, 40};
        surface->cellSize = 0.5f;
        // Obstacles are grown by this radius, so a path for the agent's center keeps its body
        // clear of the walls.
        surface->agentRadius = 0.5f;
    }
    GameObject& Wall(const char* name, Vector3 at, Vector3 size, bool marked = true) {
        auto& go = w.CreateGameObject(name);
        go.transform().SetPosition(at);
        go.AddComponent<BoxCollider>().size = size;
        // Without the marker the collider exists but the surface should ignore it.
        if (marked) go.AddComponent<NavMeshObstacle>();
        return go;
    }

    World w;
    NavMeshSurface* surface = nullptr;
};

TEST_F(NavMeshSurfaceTest, PathGoesAroundAnLShapedWall) {
    // An L with its corner at the origin: one arm along +z, one along +x, each 10 long.
    Wall("ArmZ", {0, 0, 5}, {1, 2, 11});
    // Each arm reaches from -0.5 to 10.5 along its axis. The start lies in the pocket between the
    // arms and the target behind the corner, so the direct line is blocked.
    Wall("ArmX", {5, 0, 0}, {11, 2, 1});
    Vector3 from{5, 0, 5}, to{-5, 0, -5};
    NavMeshPath path = surface->CalculatePath(from, to);
    ASSERT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // Start, end and at least one bend round an arm.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_EQ(path.corners.front(), from);
    EXPECT_EQ(path.corners.back(), to);
    ExpectClear(surface->grid(), path);
    bool roundAnEnd = false;
    // Leaving the pocket means passing 10.5 on x or z, where the arms end.
    for (const Vector3& c : path.corners) roundAnEnd |= c.x > 10.5f || c.z > 10.5f;
    EXPECT_TRUE(roundAnEnd) << "out of the pocket past the end of an arm";
    // Taut round an arm's end (grown by the radius): about 8.2 + 16.8.
    float taut = std::hypot(6.0f, 6.0f) + std::hypot(6.0f, 16.0f);
    // The taut length is about 25.6, so the path must measure between about 24.6 and 27.1. A
    // staircase of grid steps would go over the upper limit.
    EXPECT_GT(PathLength(path), taut - 1.0f);
    EXPECT_LT(PathLength(path), taut + 1.5f) << "smoothed, not a staircase";
}

TEST_F(NavMeshSurfaceTest, TargetInsideAnObstacleGivesTheNearestReachablePoint) {
    Wall("Platform", {10, 0, 0}, {4, 2, 4});
    Vector3 to{9, 0, 0};
    NavMeshPath path = surface->CalculatePath({0, 0, 0}, to);
    ASSERT_EQ(path.status, NavMeshPathStatus::PathPartial);
    Vector3 end = path.corners.back();
    EXPECT_TRUE(surface->IsWalkable(end));
    // The nearest free water is off the platform's west face (x = 8) past the agent's radius.
    EXPECT_GE(end.x, 7.0f);
    // The face at 8 less the radius of 0.5 gives 7.5; the lower limit of 7.0 allows for one more
    // cell of 0.5.
    EXPECT_LE(end.x, 7.5f);
    EXPECT_LE(std::fabs(end.z), 0.5f);
    ExpectClear(surface->grid(), path);
}

TEST_F(NavMeshSurfaceTest, AfterRebuildWithAWallRemovedThePathGoesStraight) {
    // The gate is 40 long, the same as the surface, so nothing leads round it and the closed path
    // must end on the near side, where x is below 0.
    auto& gate = Wall("Gate", {0, 0, 0}, {1, 2, 40});
    Vector3 from{-6, 0, 3}, to{6, 0, 3};
    NavMeshPath closed = surface->CalculatePath(from, to);
    EXPECT_EQ(closed.status, NavMeshPathStatus::PathPartial) << "the gate spans the whole surface";
    EXPECT_LT(closed.corners.back().x, 0.0f);
    uint64_t before = surface->version();

    gate.SetActive(false);
    // The grid is a snapshot: switching the gate off leaves the old cells blocked, so the answer
    // is still partial.
    NavMeshPath stale = surface->CalculatePath(from, to);
    EXPECT_EQ(stale.status, NavMeshPathStatus::PathPartial) << "nothing changes until the rebuild";

    surface->Rebuild();
    // The version grows with a rebuild, which lets a holder of an old path see that the grid has
    // changed.
    EXPECT_GT(surface->version(), before);
    NavMeshPath open = surface->CalculatePath(from, to);
    ASSERT_EQ(open.status, NavMeshPathStatus::PathComplete);
    // Two corners mean a single straight leg from start to target.
    ASSERT_EQ(open.corners.size(), 2u);
    EXPECT_EQ(open.corners[0], from);
    EXPECT_EQ(open.corners[1], to);
}

TEST_F(NavMeshSurfaceTest, OnlyMarkedSolidCollidersWithinTheHeightRangeBlock) {
    struct Case {
        const char* name;
        bool marked;
        bool trigger;
        float height;
        bool blocks;
    };
    const Case cases[] = {
        {"marked solid", true, false, 0, true},
        {"unmarked solid (a ship)", false, false, 0, false},
        {"marked trigger", true, true, 0, false},
        {"marked but far above the water", true, false, 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& go = Wall("Thing", {0, c.height, 0}, {4, 2, 4}, c.marked);
        go.GetComponent<BoxCollider>()->isTrigger = c.trigger;
        surface->Rebuild();
        EXPECT_EQ(!surface->IsWalkable({0, 0, 0}), c.blocks);
        // Removes the box at once, or the next row's rebuild would still find it at the same spot.
        w.DestroyImmediate(go);
    }
}

TEST_F(NavMeshSurfaceTest, MarkerOnAParentCoversItsChildrenAndRotatedBoxesBlockTheirFootprint) {
    auto& quay = w.CreateGameObject("Quay");
    // Only the parent is marked; the collider sits on the child.
    quay.AddComponent<NavMeshObstacle>();
    auto& building = w.CreateGameObject("Building", &quay);
    building.transform().SetPosition({8, 0, 8});
    building.transform().SetRotation(Quaternion::Euler(0, 45, 0));
    building.AddComponent<BoxCollider>().size = {2, 2, 10};
    // With no radius the footprint is not grown, so the checks below test the bare rotated box.
    surface->agentRadius = 0;
    surface->Rebuild();
    Vector3 along = Quaternion::Euler(0, 45, 0) * Vector3::forward();
    // The box reaches 5 along its long axis, so 4.5 is just inside, near (11.2, 11.2).
    EXPECT_FALSE(surface->IsWalkable(Vector3{8, 0, 8} + along * 4.5f));
    // This point is about 4.2 from the long axis while the box is only 1 wide to each side. It
    // still lies within the upright bounds, which reach about 4.2 from the center on x and z, so
    // blocking by bounds would fail here.
    EXPECT_TRUE(surface->IsWalkable({8 + 3, 0, 8 - 3})) << "beside the diagonal, not in its bounds' corner";
}

TEST(NavGrid, EdgeCases) {
    NavGrid grid;
    grid.Reset({0, 0}, 20, 20, 1.0f);
    // A closed pond: a ring of walls around (15, 15).
    std::vector<Vector2> ring = {{12, 12}, {18, 12}, {18, 18}, {12, 18}};
    // Each wall is a two-point shape widened by 0.6, and the remainder joins the last corner back
    // to the first to close the ring.
    for (size_t i = 0; i < ring.size(); ++i) grid.BlockConvex({ring[i], ring[(i + 1) % ring.size()]}, 0.6f);
    grid.Finish();
    ASSERT_TRUE(grid.IsWalkable({15, 0, 15}));

    NavMeshPath intoPond = grid.FindPath({2, 0, 2}, {15, 0, 15});
    EXPECT_EQ(intoPond.status, NavMeshPathStatus::PathPartial) << "open water inside, but not connected";
    Vector3 end = intoPond.corners.back();
    EXPECT_LT(std::hypot(end.x - 15, end.z - 15), 5.0f);
    // The walls run 3 from the center, so being more than 3 away on one axis places the end
    // outside the pond.
    EXPECT_GT(std::max(std::fabs(end.x - 15), std::fabs(end.z - 15)), 3.0f) << "outside the ring";

    NavMeshPath offGrid = grid.FindPath({2, 0, 2}, {100, 0, 2});
    EXPECT_EQ(offGrid.status, NavMeshPathStatus::PathPartial);
    // Column 19 is the last one, and its center is at 19.5.
    EXPECT_NEAR(offGrid.corners.back().x, 19.5f, 1e-4f);

    // The start is 0.2 from the wall line at x = 12, within its 0.6 width, so it lies in a blocked
    // cell. The path keeps that point as its first corner and moves on to free water at the
    // second.
    NavMeshPath fromWall = grid.FindPath({11.8f, 0, 15}, {2, 0, 15});
    ASSERT_GE(fromWall.corners.size(), 3u);
    EXPECT_EQ(fromWall.corners.front(), (Vector3{11.8f, 0, 15})) << "starts where the agent is";
    EXPECT_TRUE(grid.IsWalkable(fromWall.corners[1]));
    EXPECT_EQ(fromWall.status, NavMeshPathStatus::PathComplete);

    // Both points fall in cell (2, 2). The path still has a start and an end corner instead of
    // collapsing to one.
    NavMeshPath same = grid.FindPath({2.2f, 0, 2.2f}, {2.7f, 0, 2.6f});
    ASSERT_EQ(same.corners.size(), 2u);
    EXPECT_EQ(same.status, NavMeshPathStatus::PathComplete);

    // A grid that was never reset has no cells, so a query is invalid rather than partial.
    NavGrid empty;
    EXPECT_EQ(empty.FindPath({0, 0, 0}, {1, 0, 1}).status, NavMeshPathStatus::PathInvalid);

    // Broken or far-off input is refused or ignored, never converted past the grid.
    size_t blockedBefore = grid.blockedCount();
    grid.BlockCircle({1e30f, -1e30f}, 5);
    grid.BlockConvex({{NAN, 0}, {1, NAN}, {NAN, NAN}}, 1);
    // Of these three shapes only this circle blocks anything: its own cell, centered at (2.5,
    // 2.5). That is the one added to the count.
    grid.BlockCircle({2.5f, 2.5f}, 0.2f);
    EXPECT_EQ(grid.blockedCount(), blockedBefore + 1);
    EXPECT_EQ(grid.FindPath({NAN, 0, 2}, {5, 0, 5}).status, NavMeshPathStatus::PathInvalid);
    // A line that starts outside the grid is not clear, even though its other end lies inside.
    EXPECT_FALSE(grid.LineOfSight({-5, 2}, {5, 2}));
}

TEST(NavGrid, DiagonalStepsDoNotCutBlockedCorners) {
    NavGrid grid;
    grid.Reset({0, 0}, 4, 4, 1.0f);
    // These two circles block cells (1, 2) and (2, 1), the two neighbors of the diagonal step from
    // (1, 1) to (2, 2).
    grid.BlockCircle({1.5f, 2.5f}, 0.1f);
    grid.BlockCircle({2.5f, 1.5f}, 0.1f);
    grid.Finish();
    EXPECT_FALSE(grid.LineOfSight({1.5f, 1.5f}, {2.5f, 2.5f}));
    NavMeshPath p = grid.FindPath({1.5f, 0, 1.5f}, {2.5f, 0, 2.5f});
    EXPECT_EQ(p.status, NavMeshPathStatus::PathComplete);
    // The target is still reachable by going round through an outer corner of the grid, which
    // takes more than one leg.
    EXPECT_GT(p.corners.size(), 2u);
}

}  // namespace
}  // namespace engine
