/*
 * Checks the points that lines and trails hand out for drawing. A line keeps the points it is
 * given and applies the transform only in object space, whereas a trail builds its points from the
 * object's movement as the world steps and drops them by age.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "tests/support/TestLog.h"

namespace engine {
namespace {

TEST(LineRenderer, PointsInWorldOrObjectSpace) {
    test::LogCapture log;
    World w;
    LineRenderer& line = w.CreateGameObject("Trajectory").AddComponent<LineRenderer>();
    line.transform().SetPosition({0, 0, 10});
    // Makes room for three points; the first is never set and stays at the origin.
    line.SetPositionCount(3);
    line.SetPosition(1, {1, 2, 0});
    line.SetPosition(2, {2, 0, 0});
    EXPECT_EQ(line.WorldPositions(), (std::vector<Vector3>{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}));
    line.useWorldSpace = false;
    line.loop = true;
    // The object's z of 10 is now added to each point, and loop repeats the first point at the
    // end. The stored count stays 3.
    EXPECT_EQ(line.WorldPositions(), (std::vector<Vector3>{{0, 0, 10}, {1, 2, 10}, {2, 0, 10}, {0, 0, 10}}));
    EXPECT_TRUE(log.errors().empty());
    // With three points the last index is 2. Setting index 3 logs an error and does not grow the
    // line.
    line.SetPosition(3, {});
    EXPECT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(line.positionCount(), 3);
    line.startWidth = 1;
    line.endWidth = 0;
    // Width runs linearly from start to end: 1 + (0 - 1) * 0.25 = 0.75.
    EXPECT_FLOAT_EQ(line.WidthAt(0.25f), 0.75f);
}

TEST(TrailRenderer, LaysPointsAsTheObjectMovesAndDropsThemAfterItsTime) {
    World w;
    TrailRenderer& trail = w.CreateGameObject("Boat").AddComponent<TrailRenderer>();
    trail.time = 1.0f;
    trail.minVertexDistance = 0.5f;
    // Moving 0.25 a frame lays a point every other frame.
    for (int i = 0; i < 8; ++i) {
        trail.transform().SetPosition({0.25f * static_cast<float>(i + 1), 0, 0});
        w.Step(0.125);
    }
    // Points lie at x = 0.25, 0.75, 1.25 and 1.75; the first step lays one without waiting for the
    // distance.
    EXPECT_EQ(trail.positionCount(), 4);
    EXPECT_EQ(trail.points().front().position, (Vector3{0.25f, 0, 0}));
    // The head follows the object between points.
    trail.transform().SetPosition({2.1f, 0, 0});
    EXPECT_EQ(trail.WorldPositions().back(), (Vector3{2.1f, 0, 0}));
    // Standing still for the trail's time leaves only the last point.
    w.RunFor(1.0, 0.125);
    ASSERT_EQ(trail.positionCount(), 1);
    EXPECT_EQ(trail.points().back().position, (Vector3{2.1f, 0, 0}));
    // Without emission nothing renews the last point, so it expires too.
    trail.emitting = false;
    w.RunFor(1.0, 0.125);
    EXPECT_EQ(trail.positionCount(), 0);
    EXPECT_TRUE(trail.WorldPositions().empty());
}

}  // namespace
}  // namespace engine
