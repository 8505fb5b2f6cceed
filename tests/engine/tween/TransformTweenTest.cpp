/*
 * Tests the tweens that drive a Transform: scale, moves in world and local space, rotations,
 * looking at a point, punches and shakes. A test sets a starting pose, creates the tween, steps
 * the World and compares the pose part-way or at the end. Punches and shakes must come back to the
 * starting pose, so their paths are also sampled through OnUpdate and checked against bounds.
 * Rotations are compared by the angle between quaternions, because q and -q stand for the same
 * rotation and a comparison by component could fail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace engine {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct TransformTweenTest : ::testing::Test {
    World w;
    // Declared after w, because its initializer creates the object in that world. The world owns
    // the object; this is a reference to it.
    Transform& panel = w.CreateGameObject("Panel").transform();
};

TEST_F(TransformTweenTest, PopInAndOutOfAView) {
    struct Case {
        const char* name;
        float from, to, duration;
        Ease ease;
        float halfway;
    };
    // The halfway value is from + (to - from) * ease(0.5). In-back gives about -0.0877 there, so
    // closing from 1 to 0 first swells to 1.0877, while in-cubic gives 1 - 0.125 = 0.875.
    const Case cases[] = {
        {"open: 0 to 1 in 0.5 s, out-back", 0.0f, 1.0f, 0.5f, Ease::OutBack, 1.0876975f},
        {"close: 1 to 0 in 0.3 s, in-cubic", 1.0f, 0.0f, 0.3f, Ease::InCubic, 0.875f},
        {"pop out: 1 to 0 in 0.3 s, in-back", 1.0f, 0.0f, 0.3f, Ease::InBack, 1.0876975f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A world per case keeps tweens and time from carrying over to the next one.
        World world;
        Transform& view = world.CreateGameObject("View").transform();
        view.SetLocalScale(Vector3::one() * c.from);
        int completions = 0;
        Tween::Scale(view, c.to, c.duration).SetEase(c.ease).OnComplete([&] { ++completions; });
        // A single frame of half the duration lands on t = 0.5.
        world.RunFor(c.duration / 2, c.duration / 2);
        EXPECT_NEAR(view.localScale().x, c.halfway, 1e-5f);
        world.Step(c.duration / 2);
        ExpectNear(view.localScale(), Vector3::one() * c.to);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TransformTweenTest, AnUnscaledPopInPlaysWhileTheGameIsPaused) {
    panel.SetLocalScale(Vector3::zero());
    Tween::Scale(panel, 1.0f, 0.3f).SetEase(Ease::OutBack).SetUpdate(true);
    w.SetTimeScale(0.0f);
    w.RunFor(0.3, 0.1);
    ExpectNear(panel.localScale(), Vector3::one());
}

TEST_F(TransformTweenTest, KillingTheTransformsTweensBeforeANewOne) {
    bool firstCompleted = false;
    Tween::Scale(panel, 0.0f, 0.3f).OnComplete([&] { firstCompleted = true; });
    w.Step(0.1);
    // Without the kill both tweens would write the same scale, and the first would still report
    // its completion. The returned count shows that one tween was found through its transform.
    EXPECT_EQ(Tween::Kill(panel), 1);
    Tween::Scale(panel, 2.0f, 0.2f).SetEase(Ease::Linear);
    w.RunFor(0.5, 0.1);
    EXPECT_FALSE(firstCompleted);
    ExpectNear(panel.localScale(), Vector3::one() * 2.0f);
}

TEST_F(TransformTweenTest, MovesInWorldAndLocalSpace) {
    auto& child = w.CreateGameObject("Child", &panel.gameObject()).transform();
    // This also carries the child to (10, 0, 0) in the world, which is where its own move starts.
    panel.SetPosition({10, 0, 0});
    // The parent rises by 4 while the child aims at a fixed world point, so the child's local
    // position has to be worked out anew as the parent moves. It ends at (2, -4, 0) relative to
    // the panel.
    Tween::LocalMoveY(panel, 4.0f, 0.2f).SetEase(Ease::Linear);
    Tween::Move(child, {12, 0, 0}, 0.2f).SetEase(Ease::Linear);
    w.Step(0.1);
    ExpectNear(panel.localPosition(), {10, 2, 0});
    w.Step(0.1);
    ExpectNear(panel.localPosition(), {10, 4, 0});
    // The world target holds although the parent moved meanwhile.
    ExpectNear(child.position(), {12, 0, 0});
}

TEST_F(TransformTweenTest, AWorldHeightTweenLetsTheParentCarryXAndZ) {
    auto& drill = w.CreateGameObject("Drill", &panel.gameObject()).transform();
    drill.SetLocalPosition({0, 2, 0});
    // World height runs from 2 to -1. If the tween wrote back the x and z it began with, the drill
    // would be pulled to (0, -1, 0) after the parent has moved.
    Tween::MoveY(drill, -1.0f, 0.2f).SetEase(Ease::Linear);
    w.Step(0.1);
    panel.SetPosition({5, 0, 3});  // the ship sails on while the drill goes down
    w.Step(0.1);
    ExpectNear(drill.position(), {5, -1, 3});
}

TEST_F(TransformTweenTest, RotationsTakeTheShortWayOrTurnThroughTheGivenAngles) {
    auto& spinner = w.CreateGameObject("Spinner").transform();
    Tween::LocalRotate(panel, Vector3{0, 90, 0}, 0.2f).SetEase(Ease::Linear);
    // 720 degrees in 0.4 s is 180 per frame. As a plain target orientation 720 equals no rotation
    // at all, so the mode is needed for the spinner to turn.
    Tween::LocalRotate(spinner, Vector3{0, 720, 0}, 0.4f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    w.Step(0.1);
    EXPECT_NEAR(Quaternion::Angle(panel.localRotation(), Quaternion::Euler(0, 45, 0)), 0.0f, 0.05f);
    EXPECT_NEAR(Quaternion::Angle(spinner.localRotation(), Quaternion::Euler(0, 180, 0)), 0.0f, 0.05f);
    w.Step(0.1);
    EXPECT_NEAR(Quaternion::Angle(spinner.localRotation(), Quaternion::identity()), 0.0f, 0.05f);  // one full turn
    w.RunFor(0.2, 0.1);
    EXPECT_NEAR(Quaternion::Angle(panel.localRotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 0.05f);
    EXPECT_NEAR(Quaternion::Angle(spinner.localRotation(), Quaternion::identity()), 0.0f, 0.05f);
}

TEST_F(TransformTweenTest, LookAtTurnsToFaceThePoint) {
    // The panel sits at the origin, so facing a point on the x axis means that forward equals
    // right.
    Tween::LookAt(panel, {5, 0, 0}, 0.3f);
    w.RunFor(0.3, 0.1);
    ExpectNear(panel.forward(), Vector3::right());
}

TEST_F(TransformTweenTest, PunchSwingsAndComesToRestAtTheStart) {
    panel.SetLocalScale(Vector3::one());
    std::vector<float> xs;
    Tween::PunchScale(panel, Vector3::one() * 0.1f, 0.3f, 10, 1.0f).OnUpdate([&] { xs.push_back(panel.localScale().x); });
    // Frames of 0.01 s give 30 samples, fine enough to catch the swings near their peaks.
    w.RunFor(0.3, 0.01);
    ASSERT_EQ(xs.size(), 30u);
    float highest = *std::max_element(xs.begin(), xs.end());
    float lowest = *std::min_element(xs.begin(), xs.end());
    // The scale starts at 1 and the punch is 0.1, so 1.1 is the ceiling. The lower bounds make
    // sure that the swing nearly uses its strength on both sides.
    EXPECT_GT(highest, 1.08f);
    EXPECT_LE(highest, 1.1f);
    EXPECT_LT(lowest, 0.93f);  // elasticity 1 swings to the other side
    ExpectNear(panel.localScale(), Vector3::one());
}

TEST_F(TransformTweenTest, PunchWithoutElasticityStaysOnThePunchSide) {
    std::vector<float> ys;
    Tween::PunchPosition(panel, {0, 1, 0}, 0.5f, 5, 0.0f).OnUpdate([&] { ys.push_back(panel.localPosition().y); });
    w.RunFor(0.5, 0.01);
    // The start is y = 0 and the punch points up, so a negative sample would be a swing to the
    // other side. The small margin allows for rounding.
    EXPECT_GE(*std::min_element(ys.begin(), ys.end()), -1e-6f);
    ExpectNear(panel.localPosition(), Vector3::zero());
}

TEST_F(TransformTweenTest, ShakeStaysWithinItsStrengthEndsAtTheStartAndRepeatsRunToRun) {
    // Plays one shake in a fresh world and records its path, so two calls share no world state and
    // can be compared sample by sample.
    auto run = [](std::vector<Vector3>& path) {
        World world;
        Transform& t = world.CreateGameObject("Cam").transform();
        t.SetLocalPosition({1, 2, 3});
        Tween::ShakePosition(t, 0.5f, 0.2f, 10, 90.0f, true).OnUpdate([&] { path.push_back(t.localPosition()); });
        world.RunFor(0.5, 0.02);
        ExpectNear(t.localPosition(), {1, 2, 3});
    };
    std::vector<Vector3> first, second;
    run(first);
    run(second);
    ASSERT_EQ(first.size(), 25u);
    float farthest = 0.0f;
    for (size_t i = 0; i < first.size(); ++i) {
        Vector3 o = first[i] - Vector3{1, 2, 3};
        // Strength limits an axis by itself, not the length of the offset, so the largest single
        // component is tracked.
        farthest = std::max({farthest, std::fabs(o.x), std::fabs(o.y), std::fabs(o.z)});
        EXPECT_EQ(first[i], second[i]);
    }
    // Rejects a shake that hardly moves, which would pass the upper bound and the comparison of
    // the two runs without effort.
    EXPECT_GT(farthest, 0.02f);
    EXPECT_LE(farthest, 0.2f + 1e-5f);
}

TEST_F(TransformTweenTest, ShakeRotationReturnsToTheStartRotation) {
    // A start other than identity shows that the shake is applied around the current rotation and
    // returns to it.
    panel.SetLocalRotation(Quaternion::Euler(0, 30, 0));
    Tween::ShakeRotation(panel, 0.2f, Vector3{15, 15, 15});
    w.Step(0.05);
    EXPECT_GT(Quaternion::Angle(panel.localRotation(), Quaternion::Euler(0, 30, 0)), 0.1f);
    // Together with the first step this makes 0.25 s, past the end of the 0.2 s shake.
    w.RunFor(0.2, 0.05);
    EXPECT_NEAR(Quaternion::Angle(panel.localRotation(), Quaternion::Euler(0, 30, 0)), 0.0f, 0.05f);
}

TEST_F(TransformTweenTest, FourYoyoLoopsOfAScalePunchEndAtTheStartScale) {
    bool done = false;
    Tween::Scale(panel, 1.2f, 0.2f).SetLoops(4, LoopType::Yoyo).OnComplete([&] { done = true; });
    // Four passes of 0.2 s take 0.8 s, so after seven frames the tween is still in its last pass
    // back. An even number of yoyo passes ends at the start.
    w.RunFor(0.7, 0.1);
    EXPECT_FALSE(done);
    w.Step(0.1);
    EXPECT_TRUE(done);
    ExpectNear(panel.localScale(), Vector3::one());
}

}  // namespace
}  // namespace engine
