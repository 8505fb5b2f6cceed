/*
 * Drives a navigation agent across a surface inside a stepping world and checks planning, motion,
 * stopping and turning. Setting a destination only records a request; the next step plans the
 * path, and later steps move the agent along it. The fixture lays out a 60 by 60 sea with the
 * agent at x = -10, so most trips run 20 units toward +x. Tests add walls as they need them and
 * then step frame by frame or for a span of seconds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "tests/support/TestLog.h"

namespace engine {
namespace {

constexpr double Frame = 1.0 / 60.0;

// Distance without height, because the agent keeps its own y while targets may lie at another.
float Planar(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class NavMeshAgentTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& sea = w.CreateGameObject("Sea");
        surface = &sea.AddComponent<NavMeshSurface>();
        surface->size = {60, 10, 60};
        surface->cellSize = 0.5f;
        surface->agentRadius = 0.5f;
        auto& go = w.CreateGameObject("Helper");
        go.transform().SetPosition({-10, 0.3f, 0});
        agent = &go.AddComponent<NavMeshAgent>();
        agent->speed = 5;
        agent->acceleration = 20;
        agent->angularSpeed = 360;
        // Lets the new components live through one frame. Tests add their walls after this and
        // still expect them in the first plan.
        w.Step(Frame);
    }
    // The collider gives the wall its shape, and the obstacle marker is what makes it block the
    // surface.
    GameObject& Wall(Vector3 at, Vector3 size) {
        auto& go = w.CreateGameObject("Wall");
        go.transform().SetPosition(at);
        go.AddComponent<BoxCollider>().size = size;
        go.AddComponent<NavMeshObstacle>();
        return go;
    }
    Vector3 position() const { return agent->transform().position(); }

    World w;
    NavMeshSurface* surface = nullptr;
    NavMeshAgent* agent = nullptr;
};

TEST_F(NavMeshAgentTest, PlansAtTheNextUpdateThenSailsAroundAWallAndStops) {
    test::LogCapture log;
    Wall({0, 0, 0}, {1, 2, 20});
    Vector3 target{10, 0.3f, 0};
    ASSERT_TRUE(agent->SetDestination(target));
    EXPECT_TRUE(agent->pathPending());
    // An infinite distance while the plan is pending keeps a check such as "remaining below some
    // limit" from taking a new order for an arrival.
    EXPECT_EQ(agent->remainingDistance(), std::numeric_limits<float>::infinity());
    w.Step(Frame);
    EXPECT_FALSE(agent->pathPending());
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    float planned = agent->remainingDistance();
    // The target is 20 away in a straight line, so a longer plan proves a detour.
    EXPECT_GT(planned, 20.0f) << "round the wall's end, not through it";

    float last = planned;
    bool turnedTowardTheEnd = false;
    // Ten seconds at speed 5 covers up to 50 units, ample for the detour of about 30. Each frame
    // must stay on walkable water, within the speed limit, and must not lengthen the remaining
    // way.
    for (int i = 0; i < 60 * 10; ++i) {
        w.Step(Frame);
        ASSERT_TRUE(surface->IsWalkable(position())) << "frame " << i << " at " << position();
        ASSERT_LE(agent->velocity().magnitude(), agent->speed + 1e-3f);
        ASSERT_LE(agent->remainingDistance(), last + 1e-3f);
        last = agent->remainingDistance();
        // The wall reaches from z = -10 to 10, so the agent must pass beyond one of those ends at
        // some point.
        turnedTowardTheEnd |= std::fabs(position().z) > 10.0f;
    }
    EXPECT_TRUE(turnedTowardTheEnd);
    EXPECT_LT(Planar(position(), target), 1e-3f);
    EXPECT_FLOAT_EQ(position().y, 0.3f) << "height is left alone";
    EXPECT_EQ(agent->velocity(), Vector3::zero());
    EXPECT_NEAR(agent->remainingDistance(), 0.0f, 1e-3f);
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(NavMeshAgentTest, TravelTakesAboutDistanceOverSpeed) {
    struct Case {
        float speed;
        float stoppingDistance;
    };
    for (Case c : {Case{5, 0}, Case{10, 0}, Case{5, 2}}) {
        SCOPED_TRACE(c.speed);
        // The cases share one agent, so each starts by putting it back at x = -10.
        agent->Warp({-10, 0, 0});
        agent->speed = c.speed;
        agent->stoppingDistance = c.stoppingDistance;
        agent->SetDestination({10, 0, 0});
        int frames = 0;
        w.Step(Frame);
        // The frame limit ends the loop if the agent gets stuck, so the test fails instead of
        // hanging.
        while (agent->remainingDistance() > c.stoppingDistance + 1e-3f && frames < 6000) {
            w.Step(Frame);
            ++frames;
        }
        float seconds = frames * static_cast<float>(Frame);
        // At speed 5 and stopping distance 2 this is 18 / 5 = 3.6 seconds. The real trip must take
        // longer, because the agent starts from rest.
        float ideal = (20 - c.stoppingDistance) / c.speed;
        EXPECT_GT(seconds, ideal);
        EXPECT_LT(seconds, ideal + 1.0f) << "speeding up and braking cost under a second";
        EXPECT_NEAR(Planar(position(), {10, 0, 0}), c.stoppingDistance, 1e-2f);
    }
}

TEST_F(NavMeshAgentTest, StoppedAgentHoldsItsPathAndResumes) {
    agent->SetDestination({10, 0, 0});
    w.RunFor(0.5, Frame);
    Vector3 held = position();
    // Stopping zeroes the velocity but keeps the path, so clearing the flag is enough to go on
    // without a new destination.
    agent->isStopped = true;
    w.RunFor(0.5, Frame);
    EXPECT_EQ(position(), held);
    EXPECT_EQ(agent->velocity(), Vector3::zero());
    EXPECT_TRUE(agent->hasPath());
    agent->isStopped = false;
    w.RunFor(6, Frame);
    EXPECT_LT(Planar(position(), {10, 0, 0}), 1e-3f);
}

TEST_F(NavMeshAgentTest, WarpAndResetPathDropThePath) {
    agent->SetDestination({10, 0, 0});
    w.RunFor(0.5, Frame);
    ASSERT_TRUE(agent->Warp({0, 0, 20}));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(position(), (Vector3{0, 0, 20}));
    // Half a second more shows that no leftover path pulls the agent away from where it was put.
    w.RunFor(0.5, Frame);
    EXPECT_EQ(position(), (Vector3{0, 0, 20}));

    agent->SetDestination({0, 0, 0});
    w.RunFor(0.5, Frame);
    agent->ResetPath();
    Vector3 held = position();
    w.RunFor(0.5, Frame);
    EXPECT_EQ(position(), held);
    // With no path the remaining distance is zero, not the infinity of a pending plan.
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
}

TEST_F(NavMeshAgentTest, UnreachableTargetEndsAtTheNearestReachablePointAndArrives) {
    Wall({10, 0, 0}, {4, 2, 4});
    agent->SetDestination({9.5f, 0, 0});
    w.Step(Frame);
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
    // The platform covers x from 8 to 12, so the target at 9.5 lies inside it. destination() then
    // answers the reachable end of the path, not the requested point.
    Vector3 end = agent->destination();
    EXPECT_LT(end.x, 8.0f);
    // The straight distance includes height. The agent stays at y = 0.3 while the target was given
    // at y = 0, so the limit sits just above 0.3.
    w.RunFor(6, Frame);
    // What a helper checks: the straight distance to the agent's destination.
    EXPECT_LT(Vector3::Distance(position(), agent->destination()), 0.31f);
}

TEST_F(NavMeshAgentTest, RebuildWhenADoorOpensReplansTheWay) {
    // The door is as long as the surface is wide, so while it stands there is no way round.
    auto& door = Wall({0, 0, 0}, {1, 2, 60});
    agent->SetDestination({10, 0, 0});
    w.Step(Frame);
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
    door.SetActive(false);
    // No new SetDestination follows: the agent has to notice the rebuilt surface by itself and
    // plan again toward the target first asked for.
    surface->Rebuild();
    w.Step(Frame);
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_EQ(agent->pathCorners().size(), 2u) << "straight through the opening";
    w.RunFor(6, Frame);
    EXPECT_LT(Planar(position(), {10, 0, 0}), 1e-3f);
}

TEST_F(NavMeshAgentTest, TurnsTowardItsHeadingAtItsAngularSpeed) {
    agent->angularSpeed = 90;
    agent->SetDestination({10, 0.3f, 0});
    w.Step(Frame);
    w.Step(Frame);
    float turned = Quaternion::Angle(agent->transform().rotation(), Quaternion::identity());
    // Two frames at 90 degrees per second turn 2 * 90 / 60 = 3 degrees, so the step that plans
    // also turns.
    EXPECT_NEAR(turned, 2 * 90.0f * static_cast<float>(Frame), 0.2f);
    // The full quarter turn takes one second, so two leave room to settle.
    w.RunFor(2, Frame);
    EXPECT_NEAR(agent->transform().eulerAngles().y, 90.0f, 0.5f) << "heading +x";
}

TEST(NavMeshAgentWithoutSurface, SetDestinationFails) {
    World w;
    auto& agent = w.CreateGameObject("Lost").AddComponent<NavMeshAgent>();
    // Without a surface both calls answer false right away, and stepping the world afterwards
    // creates no path.
    EXPECT_FALSE(agent.SetDestination({1, 0, 1}));
    EXPECT_FALSE(agent.Warp({1, 0, 1}));
    w.Step(Frame);
    EXPECT_FALSE(agent.hasPath());
}

}  // namespace
}  // namespace engine
