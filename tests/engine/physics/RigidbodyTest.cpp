/*
 * Steps small worlds at a fixed rate and compares positions and velocities with values worked out
 * by hand. The contact tests push a ship into walls and doors, either through a Driver component
 * that requests a move in each physics step or through a velocity. The dynamics tests cover
 * gravity, drag, forces, constraints, rotation and values that are not finite. The last test
 * checks collider bounds without stepping. Expected numbers depend on Dt, on the object sizes and
 * on the order in which a step updates velocity and position.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/engine/physics/PhysicsTestKit.h"
#include "tests/support/TestLog.h"

namespace engine {
namespace {

using test::AddBody;
using test::AddBox;
using test::AddSphere;
using test::MakeObject;

// Fifty steps make one second; several loops below count steps on that basis.
constexpr double Dt = 0.02;

/// Moves its body toward a point `direction * speed * dt` ahead in every physics step, the
/// way the ship is steered.
class Driver : public Component {
public:
    Vector3 direction;
    float speed = 0;

protected:
    void FixedUpdate() override {
        auto* body = GetComponent<Rigidbody>();
        // The target is measured from the body's present position, so distance blocked by a wall
        // is not made up later.
        body->MovePosition(body->position() + direction * (speed * world().time().fixedDeltaTime));
    }
};

// Plain pointers into objects held by the World, valid only while that world and its objects
// exist.
struct Ship {
    GameObject* go;
    Rigidbody* body;
    Driver* driver;
};

// Both shapes reach 0.5 from the centre along each axis, so the same resting position holds for
// sphere and box.
Ship MakeShip(World& w, Vector3 at, bool sphere) {
    auto& go = MakeObject(w, "Ship", at);
    if (sphere) {
        AddSphere(go, 0.5f);
    } else {
        AddBox(go, {1, 1, 1});
    }
    auto& body = AddBody(go);
    auto& driver = go.AddComponent<Driver>();
    return {&go, &body, &driver};
}

TEST(RigidbodyContacts, BodyDrivenIntoAWallAtAnAngleSlidesAndNeverPassesThrough) {
    struct Case {
        const char* name;
        bool sphere;
        float speed;
        float wallThickness;
    };
    const Case cases[] = {
        {"sphere, cruising", true, 8, 1},
        {"box, cruising", false, 8, 1},
        {"sphere, power-up speed into a thin wall", true, 40, 0.05f},
        {"box, far beyond the ship's speed", false, 400, 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        test::LogCapture log;
        // Adding half the thickness keeps the near face at x = 5 for every case, so the ship's
        // centre may not pass 5 - 0.5 = 4.5.
        auto& wall = MakeObject(w, "Wall", {5 + c.wallThickness / 2, 0, 0});
        // The wall extends 1000 along z to each side. The fastest case slides about 566, so it
        // does not run off the end.
        AddBox(wall, {c.wallThickness, 4, 2000});
        Ship ship = MakeShip(w, {0, 0, 0}, c.sphere);
        ship.driver->direction = Vector3{1, 0, 1}.normalized();
        ship.driver->speed = c.speed;
        for (int i = 0; i < 100; ++i) {
            w.Step(Dt);
            // Checked after every step, so the failure names the step at which the ship got
            // through. At speed 400 one step asks for 8 units, far more than the wall's 0.05, so
            // testing only the end position of a move would miss the wall.
            ASSERT_LE(ship.go->transform().position().x, 4.5f + 1e-3f) << "step " << i;
        }
        Vector3 p = ship.go->transform().position();
        EXPECT_NEAR(p.x, 4.5f, 1e-2f) << "resting against the wall";
        // Along the wall it keeps the full along-wall share of its motion.
        float alongWall = c.speed * 2.0f * std::sqrt(0.5f);
        EXPECT_NEAR(p.z, alongWall, alongWall * 0.02f);
        EXPECT_TRUE(log.errors().empty());
    }
}

TEST(RigidbodyContacts, VelocityIntoAWallLosesItsNormalPartOnly) {
    World w;
    auto& wall = MakeObject(w, "Wall", {5.5f, 0, 0});
    AddBox(wall, {1, 4, 400});
    Ship ship = MakeShip(w, {4, 0, 0}, true);
    // The gap to contact is 0.5 and each step covers 0.2 in x, so the wall is met in the third of
    // the ten steps. After that only z may keep its speed.
    ship.body->velocity = {10, 0, 5};
    w.RunFor(0.2, Dt);
    EXPECT_NEAR(ship.body->velocity.x, 0.0f, 1e-4f);
    EXPECT_NEAR(ship.body->velocity.z, 5.0f, 1e-4f);
    EXPECT_NEAR(ship.go->transform().position().x, 4.5f, 1e-3f);
}

TEST(RigidbodyContacts, SlidesAlongARotatedWall) {
    World w;
    auto& wall = MakeObject(w, "Wall", {5, 0, 0});
    wall.transform().SetRotation(Quaternion::Euler(0, 45, 0));
    AddBox(wall, {1, 4, 40});
    Ship ship = MakeShip(w, {0, 0, 0}, true);
    ship.driver->direction = {1, 0, 0};
    ship.driver->speed = 10;
    w.RunFor(1.0, Dt);
    Vector3 p = ship.go->transform().position();
    // The wall's face runs along (1, 0, 1) / sqrt 2, pushed back by the ship's radius.
    Vector3 normal = Quaternion::Euler(0, 45, 0) * Vector3::left();
    // Projecting onto the face normal gives the distance from the wall's centre plane: 0.5 for
    // half its thickness plus 0.5 for the ship's radius.
    float gap = Vector3::Dot(p - Vector3{5, 0, 0}, normal);
    EXPECT_NEAR(gap, 0.5f + 0.5f, 1e-2f);
    EXPECT_GT(p.z, 2.0f) << "deflected along the face";
}

TEST(RigidbodyContacts, AnOpenDoorLetsTheBodyThrough) {
    struct Case {
        const char* name;
        // Plain function pointers suffice because the lambdas capture nothing.
        void (*open)(GameObject& door);
    };
    const Case cases[] = {
        {"collider disabled", [](GameObject& door) { door.GetComponent<BoxCollider>()->SetEnabled(false); }},
        {"door object hidden", [](GameObject& door) { door.SetActive(false); }},
        {"door turned into a trigger", [](GameObject& door) { door.GetComponent<BoxCollider>()->isTrigger = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        auto& door = MakeObject(w, "Door", {5.5f, 0, 0});
        AddBox(door, {1, 4, 4});
        Ship ship = MakeShip(w, {0, 0, 0}, false);
        ship.driver->direction = {1, 0, 0};
        ship.driver->speed = 10;
        w.RunFor(1.0, Dt);
        EXPECT_NEAR(ship.go->transform().position().x, 4.5f, 1e-3f) << "held by the closed door";
        // The door opens while the ship is pressed against it, so the earlier contact must not
        // keep holding it.
        c.open(door);
        w.RunFor(1.0, Dt);
        // Another second at speed 10 would bring the ship from 4.5 to about 14.5, well beyond the
        // door.
        EXPECT_GT(ship.go->transform().position().x, 10.0f);
    }
}

TEST(RigidbodyContacts, KinematicBodiesPassThroughAndPushNothing) {
    World w;
    auto& wall = MakeObject(w, "Wall", {5.5f, 0, 0});
    AddBox(wall, {1, 4, 4});
    auto& go = MakeObject(w, "Crane", {0, 0, 0});
    AddBox(go, {1, 1, 1});
    auto& body = AddBody(go, true);
    for (int i = 0; i < 50; ++i) {
        // 50 steps of 0.2 make 10 units, straight through the wall between 5 and 6.
        body.MovePosition(go.transform().position() + Vector3{0.2f, 0, 0});
        w.Step(Dt);
    }
    EXPECT_NEAR(go.transform().position().x, 10.0f, 1e-3f);
    EXPECT_EQ(wall.transform().position(), (Vector3{5.5f, 0, 0}));
}

TEST(RigidbodyContacts, ABodyStartingInsideAWallIsPushedOut) {
    World w;
    auto& wall = MakeObject(w, "Quay", {0, 0, 0});
    AddBox(wall, {4, 4, 4});
    // The ship's centre lies inside the block, 0.2 from the face at x = 2. The shortest way out is
    // along +x, to 2 plus the radius of 0.5, and one step must be enough.
    Ship ship = MakeShip(w, {1.8f, 0, 0}, true);
    w.Step(Dt);
    EXPECT_NEAR(ship.go->transform().position().x, 2.5f, 1e-3f);
}

TEST(RigidbodyDynamics, GravityDragForcesAndConstraints) {
    struct Case {
        const char* name;
        void (*setup)(Rigidbody&);
        // Called before every step, or nullptr when the setup alone is enough.
        void (*eachStep)(Rigidbody&);
        Vector3 expectedPosition;
        Vector3 expectedVelocity;
        float tolerance;
    };
    // One second of 50 steps; semi-implicit Euler falls g * dt^2 * 50 * 51 / 2.
    const float fall = -9.81f * 0.02f * 0.02f * 50 * 51 / 2;
    const Case cases[] = {
        {"falls under gravity",
         [](Rigidbody& b) { b.useGravity = true; },
         nullptr,
         {0, fall, 0},
         {0, -9.81f, 0},
         1e-3f},
        {"buoyancy balances gravity",
         [](Rigidbody& b) {
             b.useGravity = true;
             b.mass = 2;
         },
         [](Rigidbody& b) {
             // The upward force equals mass times gravity, 2 * 9.81, and is added anew before each
             // step to cancel that step's pull.
             b.AddForce({0, 9.81f * 2, 0});
         },
         {0, 0, 0},
         {0, 0, 0},
         1e-3f},
        {"frozen height ignores gravity",
         [](Rigidbody& b) {
             b.useGravity = true;
             b.constraints = RigidbodyConstraints::FreezePositionY;
         },
         nullptr,
         {0, 0, 0},
         {0, 0, 0},
         1e-6f},
        {"drag slows a push",
         [](Rigidbody& b) {
             // Each step multiplies the velocity by 1 - 1 * 0.02 = 0.98 before moving. Summing
             // 0.02 * 0.98^n for n from 1 to 50 gives 0.98 * (1 - 0.98^50), about 0.623.
             b.drag = 1;
             b.AddForce({1, 0, 0}, ForceMode::VelocityChange);
         },
         nullptr,
         {0.98f * (1 - std::pow(0.98f, 50.0f)), 0, 0},
         {std::pow(0.98f, 50.0f), 0, 0},
         1e-3f},
        {"impulse scales with mass",
         [](Rigidbody& b) {
             b.mass = 4;
             // An impulse of 8 on mass 4 gives a speed of 2, hence 2 units in one second.
             b.AddForce({8, 0, 0}, ForceMode::Impulse);
         },
         nullptr,
         {2, 0, 0},
         {2, 0, 0},
         1e-3f},
        {"velocity set directly, as the unlock push does",
         [](Rigidbody& b) {
             // No force is involved: the assigned velocity must last through all steps, since this
             // body has no drag setting or gravity.
             b.velocity = {0, 0, 3};
         },
         nullptr,
         {0, 0, 3},
         {0, 0, 3},
         1e-3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        auto& go = MakeObject(w, "Body", {0, 0, 0});
        AddSphere(go, 0.5f);
        auto& body = AddBody(go);
        c.setup(body);
        for (int i = 0; i < 50; ++i) {
            if (c.eachStep) c.eachStep(body);
            w.Step(Dt);
        }
        Vector3 p = go.transform().position();
        Vector3 v = body.velocity;
        EXPECT_NEAR(p.x, c.expectedPosition.x, c.tolerance);
        EXPECT_NEAR(p.y, c.expectedPosition.y, c.tolerance);
        EXPECT_NEAR(p.z, c.expectedPosition.z, c.tolerance);
        EXPECT_NEAR(v.x, c.expectedVelocity.x, c.tolerance);
        EXPECT_NEAR(v.y, c.expectedVelocity.y, c.tolerance);
        EXPECT_NEAR(v.z, c.expectedVelocity.z, c.tolerance);
    }
}

TEST(RigidbodyDynamics, OffCentreForceTurnsTheBodyUnlessRotationIsFrozen) {
    for (bool frozen : {false, true}) {
        SCOPED_TRACE(frozen ? "frozen" : "free");
        World w;
        auto& go = MakeObject(w, "Buoy", {0, 0, 0});
        AddBox(go, {2, 1, 2});
        auto& body = AddBody(go);
        if (frozen) body.constraints = RigidbodyConstraints::FreezeRotation;
        // The force points up and acts one unit to the +x side of the centre, so it has both a
        // lifting and a turning effect.
        body.AddForceAtPosition({0, 1, 0}, {1, 0, 0});
        w.Step(Dt);
        float spin = body.angularVelocity.magnitude();
        if (frozen) {
            // Compared exactly, because a frozen rotation must stay untouched and not merely
            // small.
            EXPECT_EQ(spin, 0.0f);
            EXPECT_EQ(go.transform().rotation(), Quaternion::identity());
        } else {
            // Torque (0, 0, 1) about z makes the +x side rise: positive spin about z.
            EXPECT_GT(body.angularVelocity.z, 0.0f);
            EXPECT_NEAR(body.angularVelocity.x, 0.0f, 1e-6f);
            EXPECT_GT(go.transform().rotation().z, 0.0f);
        }
        // Holds in both runs: freezing rotation must not swallow the linear part of the force.
        EXPECT_GT(body.velocity.y, 0.0f);
    }
}

TEST(RigidbodyDynamics, MoveRotationTurnsAndChildCollidersFollowTheBody) {
    World w;
    auto& go = MakeObject(w, "Boat", {0, 0, 0});
    auto& body = AddBody(go, true);
    auto& bow = w.CreateGameObject("Bow", &go);
    bow.transform().SetLocalPosition({0, 0, 2});
    auto& sensor = AddSphere(bow, 0.5f, true);
    // Both targets are set before the step and must take effect together in it.
    body.MoveRotation(Quaternion::Euler(0, 90, 0));
    body.MovePosition({10, 0, 0});
    w.Step(Dt);
    EXPECT_EQ(sensor.attachedRigidbody(), &body);
    Vector3 c = sensor.bounds().center;
    // The child's offset (0, 0, 2) turns by 90 degrees into (2, 0, 0), and the body's new position
    // adds 10.
    EXPECT_NEAR(c.x, 12.0f, 1e-4f);
    EXPECT_NEAR(c.z, 0.0f, 1e-4f);
}

TEST(RigidbodyDynamics, BrokenValuesDoNotBreakTheStep) {
    World w;
    auto& wall = MakeObject(w, "Wall", {3, 0, 0});
    AddBox(wall, {1, 1, 1});
    auto& go = MakeObject(w, "Body", {0, 0, 0});
    // A trigger and a solid collider on the same body send the broken velocity through both kinds
    // of handling.
    AddSphere(go, 0.5f, true);
    AddBox(go, {1, 1, 1});
    auto& body = AddBody(go);
    body.velocity = {NAN, 0, std::numeric_limits<float>::infinity()};
    w.RunFor(0.1, Dt);
    // Finite but enormous coordinates are a separate case from NaN and infinity: squaring 1e30
    // overflows a float.
    auto& far = MakeObject(w, "Far", {1e30f, 0, -1e30f});
    AddSphere(far, 1, true);
    AddBody(far, true);
    w.RunFor(0.1, Dt);
    // Nothing is asserted about the resulting values; the test passes when both runs return.
    SUCCEED();
}

TEST(Colliders, BoundsFollowScaleRotationAndCentre) {
    World w;
    auto& go = MakeObject(w, "Crate", {1, 2, 3});
    go.transform().SetLocalScale({2, 2, 2});
    go.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    auto& box = AddBox(go, {1, 2, 4});
    // The centre is in local space: scaled to (0, 0, 2) and turned to (2, 0, 0), it moves the
    // bounds from x = 1 to x = 3.
    box.center = {0, 0, 1};
    Bounds b = box.bounds();
    EXPECT_NEAR(b.center.x, 3.0f, 1e-4f);
    EXPECT_NEAR(b.center.z, 3.0f, 1e-4f);
    // The scaled box measures 2 by 4 by 8, and the quarter turn about y swaps x and z, giving 8 by
    // 4 by 2.
    EXPECT_NEAR(b.size().x, 8.0f, 1e-4f);
    EXPECT_NEAR(b.size().y, 4.0f, 1e-4f);
    EXPECT_NEAR(b.size().z, 2.0f, 1e-4f);
    auto& ball = AddSphere(go, 0.5f);
    // The scale of 2 turns the radius of 0.5 into 1, so the bounds are 2 wide.
    EXPECT_NEAR(ball.bounds().size().x, 2.0f, 1e-4f);
    Vector3 p = ball.ClosestPoint({10, 2, 3});
    // The query point lies straight along +x from the centre at x = 1, so the nearest surface
    // point is one radius away, at 2.
    EXPECT_NEAR(p.x, 2.0f, 1e-4f);
}

}  // namespace
}  // namespace engine
