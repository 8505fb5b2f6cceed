/*
 * Runs small physics worlds at a fixed step and checks which trigger callbacks arrive, on which
 * side and in which order. A test places boxes and spheres, attaches TriggerRecorder components,
 * steps the world and compares the recorded text, such as Enter(Ball), with the expected lines.
 * Collapse folds a run of equal lines into one line with a count, which keeps long overlaps
 * readable. A recorder has to be attached before the step whose callbacks it should note. The last
 * test leaves physics aside and checks the mapping between layer names, numbers and masks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/LayerMask.h"
#include "tests/engine/physics/PhysicsTestKit.h"
#include "tests/support/TestLog.h"

namespace engine {
namespace {

using test::AddBody;
using test::AddBox;
using test::AddSphere;
using test::Collapse;
using test::MakeObject;
using test::TriggerRecorder;
using Lines = std::vector<std::string>;

// Seconds per physics step. The expected Stay counts depend on it: RunFor(0.1, Dt) is 5 steps, and
// RunFor(0.06, Dt) is 3.
constexpr double Dt = 0.02;

// A trigger on either side of the pair is enough for both objects to be told, whether the moving
// body is dynamic or kinematic. The gate's faces are at x = 4 and x = 6, and the ball's radius of
// 0.5 widens that to centres between 3.5 and 6.5. The ball is inside from x = 3.6 to x = 6.4; the
// first of those steps gives the Enter and the other 14 give a Stay.
TEST(PhysicsTriggers, BodyCrossingATriggerRaisesEnterStaysThenExitOnBothSides) {
    struct Case {
        const char* name;
        bool kinematic;
        bool ballIsTrigger;
        bool gateIsTrigger;
    };
    const Case cases[] = {
        {"dynamic solid ball through a trigger", false, false, true},
        {"dynamic trigger ball through a trigger", false, true, true},
        {"kinematic trigger ball through a solid box", true, true, false},
        {"kinematic solid ball through a trigger", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        test::LogCapture log;
        auto& gate = MakeObject(w, "Gate", {5, 0, 0});
        AddBox(gate, {2, 2, 2}, c.gateIsTrigger);
        auto& gateLog = gate.AddComponent<TriggerRecorder>();
        auto& ball = MakeObject(w, "Ball", {0, 0, 0});
        AddSphere(ball, 0.5f, c.ballIsTrigger);
        auto& body = AddBody(ball, c.kinematic);
        auto& ballLog = ball.AddComponent<TriggerRecorder>();
        // 10 units per second: 0.2 per step, 2 s to cross from x = 0 to x = 20.
        for (int i = 0; i < 100; ++i) {
            if (c.kinematic) {
                // The target is relative to the current position, so one call is needed before
                // each step to keep the ball moving.
                body.MovePosition(ball.transform().position() + Vector3{0.2f, 0, 0});
            } else {
                // Written again before each step, so the ball sets off at 10 units per second
                // whatever the previous step did to its velocity.
                body.velocity = {10, 0, 0};
            }
            w.Step(Dt);
        }
        // Overlap while the ball's centre is within (3.5, 6.5): 15 steps at 0.2 apart.
        EXPECT_EQ(Collapse(gateLog.log), (Lines{"Enter(Ball)", "Stay(Ball) x14", "Exit(Ball)"}));
        EXPECT_EQ(Collapse(ballLog.log), (Lines{"Enter(Gate)", "Stay(Gate) x14", "Exit(Gate)"}));
        // Shows that the gate did not hold the ball back: 100 steps of 0.2 end near x = 20, while
        // a ball stopped at the gate's near face would stay around x = 3.5.
        EXPECT_GT(ball.transform().position().x, 19.0f);
        EXPECT_TRUE(log.errors().empty());
    }
}

// A pair raises callbacks only if at least one side is a trigger and at least one side has a body.
// The boxes are 2 wide with centres 0.5 apart, so they overlap from the start and the silence
// cannot come from distance.
TEST(PhysicsTriggers, PairsWithoutABodyOrWithoutATriggerRaiseNothing) {
    struct Case {
        const char* name;
        bool aTrigger, bTrigger, aBody, bBody;
    };
    const Case cases[] = {
        {"two static triggers", true, true, false, false},
        {"static trigger and static solid", true, false, false, false},
        {"two solid bodies", false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        auto& a = MakeObject(w, "A", {0, 0, 0});
        AddBox(a, {2, 2, 2}, c.aTrigger);
        // Added only in the case with two solid bodies, where the missing trigger is the one
        // reason left for silence.
        if (c.aBody) AddBody(a, true);
        auto& ra = a.AddComponent<TriggerRecorder>();
        auto& b = MakeObject(w, "B", {0.5f, 0, 0});
        AddBox(b, {2, 2, 2}, c.bTrigger);
        if (c.bBody) AddBody(b, true);
        auto& rb = b.AddComponent<TriggerRecorder>();
        w.RunFor(0.1, Dt);
        EXPECT_TRUE(ra.log.empty());
        EXPECT_TRUE(rb.log.empty());
    }
}

// The order of callbacks is fixed by the order in which the colliders were made, both between
// pairs and within a pair. All three objects sit at the origin, so one step raises every Enter and
// position cannot influence the sequence.
TEST(PhysicsTriggers, CallbacksFollowTheCollidersCreationOrder) {
    World w;
    // One vector shared by the three recorders. Their separate logs would show what each object
    // heard, but not how the calls interleave between objects, so trace lines also carry the
    // receiver's name.
    auto trace = std::make_shared<Lines>();
    auto& t1 = MakeObject(w, "T1", {0, 0, 0});
    AddBox(t1, {4, 4, 4}, true);
    t1.AddComponent<TriggerRecorder>().trace = trace;
    auto& t2 = MakeObject(w, "T2", {0, 0, 0});
    AddBox(t2, {4, 4, 4}, true);
    t2.AddComponent<TriggerRecorder>().trace = trace;
    auto& b = MakeObject(w, "B", {0, 0, 0});
    AddSphere(b, 0.5f);
    AddBody(b, true);
    b.AddComponent<TriggerRecorder>().trace = trace;
    w.Step(Dt);
    // T1-T2 have no body; the pairs are (T1, B) then (T2, B).
    EXPECT_EQ(*trace, (Lines{"T1.Enter(B)", "B.Enter(T1)", "T2.Enter(B)", "B.Enter(T2)"}));
}

// Switching a collider or its object off forgets the overlap silently, and switching it back on
// starts a new one with Enter at the next step. The ship stays at the zone's centre throughout, so
// the changes in the log come from the switching alone.
TEST(PhysicsTriggers, EnablingInsideRaisesEnterAtTheNextStepAndDisablingRaisesNoExit) {
    World w;
    auto& zone = MakeObject(w, "Zone", {0, 0, 0});
    auto& zoneBox = AddBox(zone, {4, 4, 4}, true);
    auto& zoneLog = zone.AddComponent<TriggerRecorder>();
    // Disabled before the ship exists, so the first five steps run with an overlap in space but no
    // active collider on the zone's side.
    zoneBox.SetEnabled(false);
    auto& ship = MakeObject(w, "Ship", {0, 0, 0});
    AddSphere(ship, 0.5f);
    AddBody(ship, true);
    w.RunFor(0.1, Dt);
    EXPECT_TRUE(zoneLog.log.empty());

    zoneBox.SetEnabled(true);
    EXPECT_TRUE(zoneLog.log.empty()) << "enter waits for the physics step";
    // Two steps tell the start from the continuation: the first gives Enter, the second gives
    // Stay.
    w.Step(Dt);
    w.Step(Dt);
    EXPECT_EQ(zoneLog.log, (Lines{"Enter(Ship)", "Stay(Ship)"}));

    // Emptied here so that the next check sees only what disabling causes; an Exit would be the
    // sole entry.
    zoneLog.log.clear();
    zoneBox.SetEnabled(false);
    w.RunFor(0.1, Dt);
    EXPECT_TRUE(zoneLog.log.empty()) << "no exit on disable";

    // The collider itself is enabled again while its object is inactive, which shows that both
    // flags must be on for it to take part.
    zone.SetActive(false);
    zoneBox.SetEnabled(true);
    w.RunFor(0.1, Dt);
    EXPECT_TRUE(zoneLog.log.empty()) << "an inactive object takes no part";
    zone.SetActive(true);
    w.Step(Dt);
    EXPECT_EQ(zoneLog.log, (Lines{"Enter(Ship)"}));
    zoneLog.log.clear();
    // Off and on again with no step in between. If the pair had outlived the deactivation, the
    // next step would report Stay instead of Enter.
    zone.SetActive(false);
    zone.SetActive(true);
    w.Step(Dt);
    EXPECT_EQ(zoneLog.log, (Lines{"Enter(Ship)"})) << "deactivation dropped the pair without an exit";
}

// Removing either side of an overlapping pair, at once or deferred, leaves the other side without
// an Exit and leaves no pair behind in the physics system.
TEST(PhysicsTriggers, DestroyingWhileInsideRaisesNoExitAndDoesNotCrash) {
    struct Case {
        const char* name;
        bool destroyBody;
        bool immediate;
    };
    const Case cases[] = {
        {"deferred destroy of the body", true, false},
        {"immediate destroy of the body", true, true},
        {"deferred destroy of the trigger", false, false},
        {"immediate destroy of the trigger", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        auto& zone = MakeObject(w, "Zone", {0, 0, 0});
        AddBox(zone, {4, 4, 4}, true);
        auto& zoneLog = zone.AddComponent<TriggerRecorder>();
        auto& ship = MakeObject(w, "Ship", {0, 0, 0});
        AddSphere(ship, 0.5f);
        AddBody(ship, true);
        auto& shipLog = ship.AddComponent<TriggerRecorder>();
        // Three steps: one Enter and two Stays are recorded before anything is destroyed.
        w.RunFor(0.06, Dt);
        // Follows the recorder on the side that is kept. The reference to the other recorder must
        // not be used once its object is gone.
        Ref<TriggerRecorder> survivor = c.destroyBody ? Ref<TriggerRecorder>(zoneLog) : Ref<TriggerRecorder>(shipLog);
        GameObject& victim = c.destroyBody ? ship : zone;
        if (c.immediate) {
            w.DestroyImmediate(victim);
        } else {
            w.Destroy(victim);
        }
        w.RunFor(0.1, Dt);
        ASSERT_TRUE(survivor);
        // A deferred destroy leaves the victim in the next step of its frame.
        std::string stays = c.immediate ? " x2" : " x3";
        // Checking the last collapsed line is enough to rule out an Exit, which would have come
        // after the Stays. An immediate destroy keeps the two Stays already recorded; a deferred
        // one adds a third from the step the victim still takes part in.
        EXPECT_EQ(Collapse(survivor->log).back(), (c.destroyBody ? "Stay(Ship)" : "Stay(Zone)") + stays);
        // The absence of an Exit alone would not show that the pair was dropped, so the stored
        // pairs are counted too.
        EXPECT_EQ(w.GetSystem<PhysicsWorld>()->triggerPairCount(), 0u);
    }
}

// A callback may destroy or deactivate objects whose own callbacks are still due in the same step,
// and those callbacks are then left out. The fish sit at x = -1.5, -0.5, 0.5 and 1.5, all within
// the net's range of -3 to 3, so four Enters would be due if nothing interfered.
TEST(PhysicsTriggers, CallbacksThatDestroyOrDisableObjectsAreSafe) {
    World w;
    test::LogCapture log;
    auto& net = MakeObject(w, "Net", {0, 0, 0});
    AddBox(net, {6, 2, 6}, true);
    AddBody(net, true);
    auto& netLog = net.AddComponent<TriggerRecorder>();
    std::vector<Ref<GameObject>> fish;
    for (int i = 0; i < 4; ++i) {
        auto& f = MakeObject(w, "Fish" + std::to_string(i), {float(i) - 1.5f, 0, 0});
        AddSphere(f, 0.3f, true);
        // Fish0 and Fish2 get the tag that the hook destroys; Fish1 and Fish3 are rocks. Fish3 is
        // thus the only one that is neither destroyed nor hidden.
        f.SetTag(i % 2 == 0 ? "AquariumFish" : "Rock");
        // Held as Ref, because the hook destroys some of these objects and the test afterwards
        // asks which ones are gone.
        fish.emplace_back(&f);
    }
    // The first catch destroys the second fish at once and hides the third; the
    // catch of a tagged fish destroys that fish's object.
    int calls = 0;
    // The hook captures locals by reference, so the world may be stepped only while they are in
    // scope.
    netLog.hook = [&](TriggerRecorder& self, Collider& other, const char* kind) {
        // Converted to a string because comparing two char pointers would compare addresses
        // instead of text.
        if (std::string(kind) != "Enter") return;
        ++calls;
        if (calls == 1) {
            if (auto* f1 = fish[1].Get()) w.DestroyImmediate(*f1);
            if (auto* f2 = fish[2].Get()) f2->SetActive(false);
        }
        // This destroys the object that owns the collider passed in, so it has to be the last use
        // of other. For Fish0 it happens in the same call that removes Fish1 and hides Fish2.
        if (other.CompareTag("AquariumFish")) w.DestroyImmediate(other.gameObject());
    };
    w.Step(Dt);
    EXPECT_EQ(netLog.log, (Lines{"Enter(Fish0)", "Enter(Fish3)"}));
    EXPECT_FALSE(fish[0]);
    EXPECT_FALSE(fish[1]);
    w.RunFor(0.1, Dt);
    // Fish3 still overlaps for the 5 steps of RunFor, so its pair survived the changes made around
    // it.
    EXPECT_EQ(Collapse(netLog.log), (Lines{"Enter(Fish0)", "Enter(Fish3)", "Stay(Fish3) x5"}));
    EXPECT_TRUE(log.errors().empty());
}

// A collider created during the callbacks of one step does not enter that step's pairs. The
// platform surrounds the ship as soon as it is made, yet the ship hears of it one step later.
TEST(PhysicsTriggers, AColliderMadeInACallbackJoinsFromTheNextStep) {
    World w;
    auto& buoy = MakeObject(w, "Buoy", {0, 0, 0});
    AddBox(buoy, {2, 2, 2}, true);
    auto& buoyLog = buoy.AddComponent<TriggerRecorder>();
    auto& ship = MakeObject(w, "Ship", {0, 0, 0});
    AddSphere(ship, 0.5f);
    AddBody(ship, true);
    auto& shipLog = ship.AddComponent<TriggerRecorder>();
    buoyLog.hook = [&](TriggerRecorder&, Collider&, const char* kind) {
        // Limits the hook to the buoy's single Enter; without this check every Stay would create
        // another platform.
        if (std::string(kind) != "Enter") return;
        auto& platform = MakeObject(w, "Platform", {0, 0, 0});
        AddBox(platform, {3, 3, 3}, true);
    };
    w.Step(Dt);
    EXPECT_EQ(shipLog.log, (Lines{"Enter(Buoy)"}));
    w.Step(Dt);
    // The older pair is reported first. The buoy hears nothing of the platform, since neither of
    // them has a body.
    EXPECT_EQ(shipLog.log, (Lines{"Enter(Buoy)", "Stay(Buoy)", "Enter(Platform)"}));
}

TEST(PhysicsTriggers, TagFilteringIsTheReceiversJob) {
    // The engine delivers every overlap; a sensor reacts only to the tags it knows.
    class OilSensor : public Component {
    public:
        int drains = 0;
        int others = 0;

    protected:
        void OnTriggerEnter(Collider& other) override {
            if (other.CompareTag("OilTracer")) {
                ++drains;
            } else {
                ++others;
            }
        }
    };
    World w;
    auto& ship = MakeObject(w, "Ship", {0, 0, 0});
    // The body is on the parent and the sensor's collider on the child. The targets have no body,
    // so their pairs with the sensor count only because the child's collider belongs to this body.
    AddBody(ship, true);
    auto& sensorObject = w.CreateGameObject("Sensor", &ship);
    AddSphere(sensorObject, 1.0f, true);
    auto& sensor = sensorObject.AddComponent<OilSensor>();
    auto& shipLog = ship.AddComponent<TriggerRecorder>();
    for (const char* tag : {"OilTracer", "Buoy", "OilTracer"}) {
        auto& t = MakeObject(w, tag, {0, 0, 0});
        t.SetTag(tag);
        AddBox(t, {1, 1, 1}, true);
    }
    // One step gives one Enter per target: two tagged OilTracer and one tagged Buoy, hence 2
    // drains and 1 other.
    w.Step(Dt);
    EXPECT_EQ(sensor.drains, 2);
    EXPECT_EQ(sensor.others, 1);
    // The body's object hears its child sensor's overlaps too.
    EXPECT_EQ(shipLog.log, (Lines{"Enter(OilTracer)", "Enter(Buoy)", "Enter(OilTracer)"}));
}

// One matrix entry governs both trigger pairs and solid contacts. The zone and the wall share
// layer 9 and the ship is on layer 8, so a single flag switches off the Enter and the blocking
// together.
TEST(PhysicsTriggers, LayerMatrixExcludesPairsAndContacts) {
    struct Case {
        const char* name;
        bool ignore;
        int expectedEnters;
        bool blocked;
    };
    const Case cases[] = {
        {"layers collide", false, 1, true},
        {"layers ignored", true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        auto& physics = w.GetOrAddSystem<PhysicsWorld>();
        physics.IgnoreLayerCollision(8, 9, c.ignore);
        // Set as (8, 9) and read as (9, 8): the entry does not depend on the order of the layers.
        EXPECT_EQ(physics.GetIgnoreLayerCollision(9, 8), c.ignore);
        auto& zone = MakeObject(w, "Zone", {0, 0, 0});
        zone.SetLayer(9);
        AddBox(zone, {2, 2, 2}, true);
        auto& zoneLog = zone.AddComponent<TriggerRecorder>();
        auto& wall = MakeObject(w, "Wall", {5, 0, 0});
        wall.SetLayer(9);
        AddBox(wall, {1, 4, 4});
        auto& ship = MakeObject(w, "Ship", {0, 0, 0});
        ship.SetLayer(8);
        AddSphere(ship, 0.5f);
        auto& body = AddBody(ship);
        w.Step(Dt);
        EXPECT_EQ(static_cast<int>(zoneLog.log.size()), c.expectedEnters);
        // 50 steps of 0.2 would take the ship to x = 10. The wall's near face is at 4.5, so a ship
        // of radius 0.5 is stopped with its centre near 4, and the limit of 4.501 separates the
        // two outcomes.
        for (int i = 0; i < 50; ++i) {
            body.velocity = {10, 0, 0};
            w.Step(Dt);
        }
        EXPECT_EQ(ship.transform().position().x < 4.5f + 1e-3f, c.blocked);
    }
}

// Growing and shrinking a collider in place starts and ends overlaps, with no object moving. The
// small area spans x = 2 to 3 and the ship reaches only to 0.5; at five times the size the area
// spans 0 to 5 and overlaps it.
TEST(PhysicsTriggers, ResizingAColliderCountsFromTheNextStep) {
    World w;
    auto& platform = MakeObject(w, "Platform", {2.5f, 0, 0});
    auto& area = AddBox(platform, {1, 1, 1}, true);
    auto& ship = MakeObject(w, "Ship", {0, 0, 0});
    AddSphere(ship, 0.5f);
    AddBody(ship, true);
    auto& shipLog = ship.AddComponent<TriggerRecorder>();
    w.Step(Dt);
    EXPECT_TRUE(shipLog.log.empty());
    area.size = area.size * 5.0f;
    EXPECT_FLOAT_EQ(area.bounds().size().x, 5.0f) << "queries see the new size at once";
    w.Step(Dt);
    EXPECT_EQ(shipLog.log, (Lines{"Enter(Platform)"}));
    // Unlike disabling, shrinking away from the ship does raise an Exit, because the collider is
    // still active when the next step finds the pair apart.
    area.size = {1, 1, 1};
    w.Step(Dt);
    EXPECT_EQ(shipLog.log, (Lines{"Enter(Platform)", "Exit(Platform)"}));
}

TEST(LayerMask, NamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Nowhere"), -1);
    ASSERT_TRUE(LayerMask::SetLayerName(12, "CatchedFish"));
    EXPECT_EQ(LayerMask::NameToLayer("CatchedFish"), 12);
    EXPECT_EQ(LayerMask::LayerToName(12), "CatchedFish");
    // An unknown name adds no bit. Layers 0 and 12 give 1 + 4096 = 4097.
    EXPECT_EQ(LayerMask::GetMask({"Default", "CatchedFish", "Nowhere"}), (1 << 0) | (1 << 12));
    // Capturing starts here, so the single error counted below belongs to the rejected layer
    // number.
    test::LogCapture log;
    // Layers are bits of a mask, and 32 is one past the last bit of a 32-bit value.
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Out"));
    EXPECT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(LayerMask::LayerToName(40), "");
}

}  // namespace
}  // namespace engine
