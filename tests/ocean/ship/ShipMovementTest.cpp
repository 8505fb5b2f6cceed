/*
 * Drives the ship's movement code through a real engine world and compares the resulting
 * positions, rotations and flags with hand-worked numbers. The first group runs RigidbodyMovement
 * alone: MovementDriver feeds it a direction on each fixed update, and Init must have run before
 * the world is stepped. The ShipMovementTest group wires the full component to shared variables,
 * so a test writes input, speed or permission into a variable, steps the world, then reads back
 * the position, the moving flag and the trail. Worlds are built afresh for each test, but a loop
 * over cases inside a fixture test carries state from one case to the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/events/SharedVariable.h"
#include "engine/physics/Rigidbody.h"
#include "ocean/ship/RigidbodyMovement.h"
#include "ocean/ship/ShipMovement.h"
#include "tests/support/TestLog.h"

namespace ocean {
namespace {

using engine::Vector2;
using engine::Vector3;

// Used both as the world's fixed delta and as the length of a Step call, so one call gives one
// physics update and the expected distances can be worked out per step.
constexpr double Step = 0.02;

// The caller keeps ownership through the returned pointer; components receive the raw pointer from
// get(), so the variable has to stay alive while they are stepped.
template <class T>
std::unique_ptr<engine::SharedVariable<T>> Variable(T value) {
    auto v = std::make_unique<engine::SharedVariable<T>>();
    v->SetValue(value);
    return v;
}

// The tolerance is absolute and applies to each axis separately. A failure on one axis prints the
// whole vector, which shows whether the others were off too.
void ExpectNear(Vector3 got, Vector3 want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance) << got;
    EXPECT_NEAR(got.y, want.y, tolerance) << got;
    EXPECT_NEAR(got.z, want.z, tolerance) << got;
}

// With gravity off and the body kinematic, a change of position comes from the movement code and
// not from the simulation, so heights such as 0.5 can be compared directly.
engine::Rigidbody& KinematicBody(engine::GameObject& object) {
    auto& body = object.AddComponent<engine::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    return body;
}

// Calls the strategy once per physics step, as the ship does.
class MovementDriver : public engine::Component {
public:
    RigidbodyMovement movement;
    Vector3 direction;

protected:
    void FixedUpdate() override { movement.Update(direction); }
};

// Worked for full deflection: 1 * 0.02 * 5 = 0.1 desired, and 0.02 * 10 = 0.2 of it gives 0.02.
// The touch-sized case wants 0.002 * 0.02 * 500 * 0.2 = 0.004, where a normalised direction would
// give 2. With a lerp of 100 the fraction is 2, clamped to 1, so the body covers the full 0.1 and
// does not overshoot.
TEST(RigidbodyMovement, OneStepEasesTowardWhereTheDirectionLeads) {
    struct Case {
        const char* name;
        Vector3 direction;
        float speed;
        float lerp;
        Vector3 moved;
    };
    // desired = v * 0.02 * speed; the body goes clamp01(0.02 * lerp) of the way there.
    const Case cases[] = {
        {"full deflection", {1, 0, 0}, 5.0f, 10.0f, {0.02f, 0, 0}},
        {"half deflection is half the speed", {0.5f, 0, 0}, 5.0f, 10.0f, {0.01f, 0, 0}},
        {"touch-sized input is not normalised", {0, 0, 0.002f}, 500.0f, 10.0f, {0, 0, 0.004f}},
        {"a lerp past one step is clamped", {0, 0, -1}, 5.0f, 100.0f, {0, 0, -0.1f}},
        {"no lerp stays put", {1, 0, 1}, 5.0f, 0.0f, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        world.SetFixedDeltaTime(static_cast<float>(Step));
        auto& ship = world.CreateGameObject("Ship");
        // A start away from the origin shows that the step is added to the current position and
        // that the height is kept.
        ship.transform().SetPosition({3, 0.5f, 4});
        KinematicBody(ship);
        auto& driver = ship.AddComponent<MovementDriver>();
        auto speed = Variable(c.speed);
        // The null last argument means there is no hull to turn, so these cases measure
        // displacement alone.
        driver.movement.Init(engine::Ref<engine::Component>(&driver), speed.get(),
                             engine::SharedReference<float>(c.lerp), 0.0f, nullptr);
        driver.direction = c.direction;
        world.Step(Step);
        ExpectNear(ship.transform().position(), Vector3{3, 0.5f, 4} + c.moved);
    }
}

// One step may turn 360 * 0.02 = 7.2 degrees. The way from the identity to -x is 90 degrees, which
// takes 12.5 steps; the first step plus the 13 of RunFor(0.26) make 14, enough to arrive and to
// show that the turn stops there.
TEST(RigidbodyMovement, TheHullTurnsAtMost360DegreesPerSecond) {
    engine::World world;
    world.SetFixedDeltaTime(static_cast<float>(Step));
    auto& ship = world.CreateGameObject("Ship");
    auto& hull = world.CreateGameObject("Hull", &ship);
    KinematicBody(ship);
    auto& driver = ship.AddComponent<MovementDriver>();
    auto speed = Variable(5.0f);
    driver.movement.Init(engine::Ref<engine::Component>(&driver), speed.get(), engine::SharedReference<float>(10.0f),
                         0.0f, &hull.transform());
    driver.direction = {-1, 0, 0};

    world.Step(Step);
    EXPECT_NEAR(engine::Quaternion::Angle(hull.transform().rotation(), engine::Quaternion::identity()), 7.2f, 0.01f);
    world.RunFor(0.26, Step);
    ExpectNear(hull.transform().forward(), {-1, 0, 0});
    EXPECT_LT(engine::Quaternion::Angle(hull.transform().rotation(), engine::Quaternion::LookRotation({-1, 0, 0})),
              1e-3f);
}

// The direction is tiny rather than zero, so this checks that a near-zero length counts as no
// direction. The hull starts at 30 degrees because from the identity a wrong snap to the default
// heading would go unnoticed, and its rotation is compared exactly.
TEST(RigidbodyMovement, ANullDirectionNeitherTurnsNorMoves) {
    engine::World world;
    auto& ship = world.CreateGameObject("Ship");
    auto& hull = world.CreateGameObject("Hull", &ship);
    hull.transform().SetEulerAngles({0, 30, 0});
    KinematicBody(ship);
    auto& driver = ship.AddComponent<MovementDriver>();
    auto speed = Variable(5.0f);
    driver.movement.Init(engine::Ref<engine::Component>(&driver), speed.get(), engine::SharedReference<float>(10.0f),
                         0.0f, &hull.transform());
    driver.direction = {0.000001f, 0, 0};
    const engine::Quaternion before = hull.transform().rotation();
    world.Step(Step);
    EXPECT_EQ(hull.transform().rotation(), before);
    ExpectNear(ship.transform().position(), {0, 0, 0});
}

// Init gets no body as an argument: it looks for one on the object that owns the context
// component. The other arguments must come back unchanged through the accessors.
TEST(RigidbodyMovement, InitTakesTheOwnersBodyAndKeepsItsArguments) {
    engine::test::LogCapture log;
    engine::World world;
    auto& ship = world.CreateGameObject("Ship");
    auto& body = KinematicBody(ship);
    auto& driver = ship.AddComponent<MovementDriver>();
    auto speed = Variable(2.0f);
    driver.movement.Init(engine::Ref<engine::Component>(&driver), speed.get(), engine::SharedReference<float>(3.0f),
                         7.0f, &ship.transform());
    EXPECT_EQ(driver.movement.myBody.Get(), &body);
    EXPECT_EQ(driver.movement.speed().Get(), speed.get());
    EXPECT_FLOAT_EQ(driver.movement.lerpSpeed().Value(), 3.0f);
    EXPECT_FLOAT_EQ(driver.movement.limitDistance, 7.0f);
    EXPECT_EQ(driver.movement.context().Get(), &driver);

    // An object without a body makes Init log a single warning and return, so the call itself must
    // not fail. The capture is created at the top of the test to be listening by then.
    auto& bare = world.CreateGameObject("Bare").AddComponent<MovementDriver>();
    bare.movement.Init(engine::Ref<engine::Component>(&bare), speed.get(), {}, 0.0f, nullptr);
    EXPECT_EQ(log.Count("no rigid body", engine::LogLevel::Warning), 1);
}

// Builds a ship with a hull and a boat model below it, and the shared variables that a scene would
// supply. Lerp 10 and main speed 5 give the factor 0.02 * 5 * 0.2 = 0.02 units per step at full
// input, on which the expected positions below rest.
class ShipMovementTest : public ::testing::Test {
protected:
    ShipMovementTest()
        : ship(world.CreateGameObject("Ship")),
          hull(world.CreateGameObject("Hull", &ship)),
          models(world.CreateGameObject("Models", &ship)),
          trail(world.CreateGameObject("Trail")),
          input(Variable(Vector2{})),
          mainSpeed(Variable(5.0f)),
          powerUpSpeed(Variable(9.0f)),
          currentSpeed(Variable(0.0f)),
          allow(Variable(true)),
          tutorialAllow(Variable(true)),
          moving(Variable(false)) {
        world.SetFixedDeltaTime(static_cast<float>(Step));
        KinematicBody(ship);
        auto& boat = world.CreateGameObject("Boat", &models).AddComponent<BoatMeshHandler>();
        // The trail hangs under the boat, which does not exist until the constructor body runs, so
        // it is created at the root first and moved here.
        trail.SetParent(&boat.gameObject());
        boat.trail = &trail;
        // Hidden at the start, so the first sailing step has to switch it on for the trail check
        // to pass.
        trail.SetActive(false);

        // Wired before its Awake, as a scene's fields are.
        engine::World::ConstructionScope scope(world);
        // The scope stays open until the constructor ends, which holds Awake back until the fields
        // below are set. Awake then puts the main speed in use, replacing the 0 that currentSpeed
        // starts with.
        movement = &ship.AddComponent<ShipMovement>();
        movement->inputDirection = input.get();
        movement->mainSpeed = mainSpeed.get();
        movement->powerUpSpeed = powerUpSpeed.get();
        movement->currentSpeed = currentSpeed.get();
        movement->lerpSpeed = engine::SharedReference<float>(10.0f);
        movement->mesh = &hull.transform();
        movement->allowShipMovement = allow.get();
        movement->forceAllowShipMovementForTutorial = tutorialAllow.get();
        movement->isShipMoving = moving.get();
        movement->boatMeshParent = &models.transform();
    }

    Vector3 Position() const { return ship.transform().position(); }

    // Must stay the first member: members are initialised in declaration order, and the object
    // references below are obtained from this world.
    engine::World world;
    engine::GameObject& ship;
    engine::GameObject& hull;
    engine::GameObject& models;
    engine::GameObject& trail;
    // The fixture owns these variables and the component sees them through raw pointers, so a test
    // changes the ship's input by writing to them.
    std::unique_ptr<engine::SharedVariable<Vector2>> input;
    std::unique_ptr<engine::SharedVariable<float>> mainSpeed, powerUpSpeed, currentSpeed;
    std::unique_ptr<engine::SharedVariable<bool>> allow, tutorialAllow, moving;
    ShipMovement* movement = nullptr;
};

// The cases share one ship and alternate on purpose: each result differs from the one before, so
// flag and trail must really switch in both directions. The threshold lies between 0.0005 and
// 0.002, and the third case reaches it on the other input axis.
TEST_F(ShipMovementTest, TheMovingFlagAndTheTrailFollowTheInputThreshold) {
    struct Case {
        const char* name;
        Vector2 input;
        bool moving;
    };
    const Case cases[] = {
        {"0.002 sails", {0.002f, 0}, true},
        {"0.0005 is no input", {0.0005f, 0}, false},
        {"0.002 again", {0, 0.002f}, true},
        {"none", {0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        input->SetValue(c.input);
        world.Step(Step);
        EXPECT_EQ(movement->isMoving(), c.moving);
        EXPECT_EQ(moving->Value(), c.moving);
        EXPECT_EQ(trail.activeSelf(), c.moving);
    }
}

// Below the threshold the ship reports no motion; the strategy still gets the value, which at
// 0.0005 drifts it by a hundred-thousandth of a unit per step, nothing the eye can see.
TEST_F(ShipMovementTest, AnInputOf0_0005BarelyDriftsAnd0_002Sails) {
    input->SetValue({0.0005f, 0});
    world.Step(Step);
    // This comes to 0.00001, so the default tolerance of ExpectNear would accept a ship that had
    // not moved at all; 1e-7 is one percent of the expected drift.
    EXPECT_NEAR(Position().x, 0.0005f * 0.02f * 5.0f * 0.2f, 1e-7f);
    EXPECT_FALSE(movement->isMoving());
    // The second step adds to the first, so its share is measured from here: 0.002 * 0.02 * 5 *
    // 0.2 = 0.00004.
    const float drifted = Position().x;
    input->SetValue({0.002f, 0});
    world.Step(Step);
    EXPECT_NEAR(Position().x - drifted, 0.002f * 0.02f * 5.0f * 0.2f, 1e-7f);
    EXPECT_TRUE(movement->isMoving());
}

TEST_F(ShipMovementTest, BothAllowFlagsMustBeTrue) {
    struct Case {
        const char* name;
        bool allowed, tutorial;
        bool sails;
    };
    const Case cases[] = {
        {"both", true, true, true},
        {"the tutorial forbids", true, false, false},
        {"the game forbids", false, true, false},
        {"neither", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to the origin, since a case that sailed would otherwise leave a positive x for the
        // next one.
        ship.transform().SetPosition({0, 0, 0});
        allow->SetValue(c.allowed);
        tutorialAllow->SetValue(c.tutorial);
        // Set beforehand so that a forbidden ship has to clear the flag; left false, the check
        // would pass without any work being done.
        moving->SetValue(true);
        input->SetValue({1, 0});
        world.Step(Step);
        EXPECT_EQ(Position().x > 0.0f, c.sails);
        EXPECT_EQ(moving->Value(), c.sails);
    }
}

TEST_F(ShipMovementTest, SteeringTowardATargetIgnoresTheInputAndItsHeight) {
    auto& goal = world.CreateGameObject("Goal");
    goal.transform().SetPosition({10, 50, 0});
    // Input along z, at right angles to the goal, so a single step tells which of the two steered
    // the ship.
    input->SetValue({0, 1});
    movement->MoveToTarget(&goal.transform());
    world.Step(Step);
    // (10, 0, 0) unscaled: 10 * 0.02 * 5 = 1 desired, 0.2 of it taken.
    ExpectNear(Position(), {0.2f, 0, 0});
    EXPECT_FALSE(movement->isMoving()) << "steering to a target leaves the moving flag alone";

    // Once the target is dropped the input takes over on the next step: the ship gains z and the
    // moving flag is set again.
    movement->StopMoveToTarget();
    world.Step(Step);
    EXPECT_GT(Position().z, 0.0f);
    EXPECT_TRUE(movement->isMoving());
}

TEST_F(ShipMovementTest, ThePowerUpSwitchesTheSpeedInUse) {
    EXPECT_FLOAT_EQ(currentSpeed->Value(), 5.0f) << "the main speed is in use from creation";
    movement->OnStartPowerUp();
    EXPECT_FLOAT_EQ(currentSpeed->Value(), 9.0f);
    input->SetValue({1, 0});
    world.Step(Step);
    // The new speed reaches the strategy without another Init, because it reads the shared current
    // speed: 0.02 * 9 * 0.2 = 0.036.
    EXPECT_NEAR(Position().x, 1 * 0.02f * 9.0f * 0.2f, 1e-5f);
    movement->OnFinishPowerUp();
    EXPECT_FLOAT_EQ(currentSpeed->Value(), 5.0f);
}

// No world step is taken, so the handlers themselves must write the variables. Opening clears both
// permission and moving flag; closing gives the permission back.
TEST_F(ShipMovementTest, TheAquariumViewStopsAndReleasesTheShip) {
    moving->SetValue(true);
    movement->OnPlayAquariumViewOpened();
    EXPECT_FALSE(allow->Value());
    EXPECT_FALSE(moving->Value());
    movement->OnPlayAquariumViewClosed();
    EXPECT_TRUE(allow->Value());
}

// The platform push is a velocity, offset times unlock speed: -2 * 3 = -6 along z. The refinery
// push is a move by its own offset, finished within 1.1 simulated seconds, and the final z of 0
// shows that the earlier velocity displaced nothing.
TEST_F(ShipMovementTest, UnlockPushes) {
    movement->PlayerOffset = {0, 0, -2};
    movement->unlockSpeed = 3.0f;
    movement->OnUnlockPlatform();
    ExpectNear(movement->myBody->velocity, {0, 0, -6});

    movement->PlayerOffsetRefinery = {4, 0, 0};
    movement->OnUnlockRefinery();
    world.RunFor(1.1, 0.05);
    ExpectNear(Position(), {4, 0, 0}, 1e-3f);
}

TEST_F(ShipMovementTest, AReplacedBoatModelIsFoundAgain) {
    input->SetValue({1, 0});
    world.Step(Step);
    EXPECT_TRUE(trail.activeSelf());
    // An upgrade destroys the model and makes the next one in the same frame.
    world.Destroy(models.child(0));
    // The new trail is shown from creation and the input drops to zero, so it can be hidden only
    // if the component has let go of the destroyed handler and looked up the new one under the
    // models parent.
    auto& next = world.CreateGameObject("NextBoat", &models).AddComponent<BoatMeshHandler>();
    auto& nextTrail = world.CreateGameObject("NextTrail", &next.gameObject());
    next.trail = &nextTrail;
    input->SetValue({0, 0});
    world.Step(Step);
    EXPECT_FALSE(nextTrail.activeSelf());
    EXPECT_EQ(movement->boatMeshParentHandler.Get(), &next);
}

}  // namespace
}  // namespace ocean
