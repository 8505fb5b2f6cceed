/*
 * Moves a coin along a spline in a small simulated world and checks when it arrives, which way it
 * faces and how often the callback fires. The fixture builds one trail; each test calls
 * StartFollow, then reads the result at once or after stepping the world by fixed frames.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Spline.h"
#include "ocean/effects/SplineTrailFollower.h"
#include "tests/ocean/effects/CurveNodes.h"
#include "tests/support/TestLog.h"

namespace ocean {
namespace {

using engine::Vector3;

using test::StraightNode;

class FollowerTest : public ::testing::Test {
protected:
    FollowerTest() {
        auto& object = world.CreateGameObject("Trail");
        // The trail sits off the origin so that world and curve space differ: the world target
        // (10, 0, 5) becomes (10, 0, 0) on the curve.
        object.transform().SetPosition({0, 0, 5});
        curve = &object.AddComponent<engine::Spline>();
        curve->SetNodes({StraightNode({0, 0, 0}), StraightNode({1, 0, 0})});
        // The spline is added before the follower, which is expected to hold it without the test
        // assigning it.
        follower = &object.AddComponent<SplineTrailFollower>();
        coin = &world.CreateGameObject("Coin", &object);
    }

    engine::World world;
    engine::Spline* curve = nullptr;
    SplineTrailFollower* follower = nullptr;
    engine::GameObject* coin = nullptr;
};

TEST_F(FollowerTest, ATwoNodeTrailOfOneSecondArrivesAfterHalfASecond) {
    EXPECT_EQ(follower->spline.Get(), curve) << "the curve on its own object";
    int done = 0;
    follower->StartFollow(1.0f, coin, {10, 0, 5}, [&] { ++done; });
    EXPECT_EQ(curve->nodes().back().position, (Vector3{10, 0, 0})) << "the target in the curve's space";
    // Two nodes give 1.0 * (2 - 1) / 2 = 0.5 s, so the trail is still running at 0.48 s and over
    // at 0.52 s.
    EXPECT_FLOAT_EQ(follower->DurationInSecond, 0.5f);

    world.RunFor(0.25, 0.01);
    EXPECT_NEAR(coin->transform().localPosition().x, 5.0f, 0.3f);
    world.RunFor(0.23, 0.01);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(follower->startFollow);
    world.RunFor(0.04, 0.01);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(follower->startFollow);
    world.RunFor(1.0, 0.01);
    EXPECT_EQ(done, 1);
}

TEST_F(FollowerTest, ACurveOfNNodesTakesDurationTimesNMinusOneOverN) {
    curve->SetNodes(
        {StraightNode({0, 0, 0}), StraightNode({1, 0, 0}), StraightNode({2, 0, 0}), StraightNode({3, 0, 0})});
    int done = 0;
    follower->StartFollow(2.0f, coin, {6, 0, 5}, [&] { ++done; });
    // Four nodes give 2.0 * 3 / 4 = 1.5 s, bracketed by the checks at 1.48 s and 1.52 s.
    world.RunFor(1.48, 0.01);
    EXPECT_EQ(done, 0);
    world.RunFor(0.04, 0.01);
    EXPECT_EQ(done, 1);
}

TEST_F(FollowerTest, TheFollowerFacesAlongTheCurve) {
    // In curve space this target is (0, 0, 10), so the path runs straight along z and the coin's
    // forward must too.
    follower->StartFollow(1.0f, coin, {0, 0, 15}, nullptr);
    world.RunFor(0.2, 0.01);
    const Vector3 forward = coin->transform().localRotation() * Vector3::forward();
    EXPECT_NEAR(forward.z, 1.0f, 1e-3f);
    world.RunFor(0.4, 0.01);
    EXPECT_FALSE(follower->startFollow) << "no callback is needed";
}

TEST_F(FollowerTest, WithoutACurveToTravelTheTrailArrivesAtOnce) {
    engine::test::LogCapture log;
    curve->SetNodes({StraightNode({0, 0, 0})});
    int done = 0;
    // The world is never stepped here, so the callback has to run inside StartFollow itself.
    follower->StartFollow(1.0f, coin, {10, 0, 5}, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(follower->startFollow);
    EXPECT_EQ(log.Count("no curve of two nodes", engine::LogLevel::Warning), 1);
}

}  // namespace
}  // namespace ocean
