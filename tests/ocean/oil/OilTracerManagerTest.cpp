/*
 * Drains oil slicks into a ship's tank and checks the amounts, the stored rest and the single end
 * of each slick. The drill takes oil from the slick every frame and raises the amount on a
 * channel; the ship's handler passes it to the tank, which sets the full flag that the drill reads
 * in turn. Slick and Ship wire these parts as a scene would, and a test creates its TestRun before
 * them because both build their objects in its world. Frame lengths are chosen so that the
 * expected amounts can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/events/EventTypes.h"
#include "engine/events/VariableInstancer.h"
#include "engine/ui/Text.h"
#include "ocean/oil/OilTracerFillAmount.h"
#include "ocean/oil/OilTracerManager.h"
#include "ocean/ship/BoatMeshHandler.h"
#include "ocean/ship/DrainFromTracerAnimation.h"
#include "ocean/ship/DrillingManager.h"
#include "ocean/ship/OilTracerEntry.h"
#include "ocean/ship/ShipManager.h"
#include "ocean/ship/ShipTankManager.h"
#include "tests/ocean/oil/OilTestSupport.h"
#include "tests/ocean/save/TestRun.h"
#include "tests/support/TestLog.h"

namespace ocean {
namespace {

using engine::Void;
using Quorvel::Utility::Events::ValueReferenceMode;

/// The oil area that holds a slick: counts how often it hears that the slick is drained.
class TestSpot final : public engine::Component, public IOilTracerHolder {
public:
    int drained = 0;
    void OnTracerDrained() override { ++drained; }
};

/// A slick inside its spot, with its amount in its own variable and, when asked, a fill display
/// that ends it once a share is drained.
struct Slick {
    // A negative share, the default, builds no fill display, so the slick ends only when it is
    // empty. With a share the display gives a lower limit: 50 units and a share of 0.8 end at 50 *
    // (1 - 0.8) = 10.
    Slick(test::TestRun& run, float amount, float shareToDrain = -1.0f) {
        engine::GameObject& spotObject = run.world.CreateGameObject("OilArea");
        spot = &spotObject.AddComponent<TestSpot>();
        engine::GameObject& object = run.world.CreateGameObject("Slick", &spotObject);
        // The object stays inactive until its references are set, so its components are activated
        // fully wired. The amount is written last, once the instancer is active.
        object.SetActive(false);
        auto& instancer = object.AddComponent<engine::VariableInstancer<float>>();
        slick = &object.AddComponent<OilTracerManager>();
        slick->Id = "slick-guid";
        slick->oilAmount = &instancer;
        slick->onRunOutOfOil = ranOut.get();
        if (shareToDrain >= 0.0f) {
            engine::GameObject& displayObject = run.world.CreateGameObject("Fill", &object);
            display = &displayObject.AddComponent<OilTracerFillAmount>();
            display->usePercentageText = true;
            display->tankCapacity.value = amount;
            display->percentageToDestory.value = shareToDrain;
            // The display reads the same instancer that the slick uses for its amount, so both see
            // one value.
            display->currentOilAmount.mode = ValueReferenceMode::Instancer;
            display->currentOilAmount.variableInstancer = &instancer;
            display->percentageText = &displayObject.AddComponent<engine::Text>();
            slick->oilTracerFillAmount = display;
        }
        object.SetActive(true);
        instancer.SetValue(amount);
    }
    float left() const { return slick->GetCurrentAmount(); }

    // Member initialisers run before the constructor body, so the channel already exists when the
    // slick is pointed at it.
    std::unique_ptr<engine::EventChannel<engine::Ref<engine::GameObject>>> ranOut =
        test::Channel<engine::Ref<engine::GameObject>>("onRunOutOfOil");
    TestSpot* spot = nullptr;
    OilTracerManager* slick = nullptr;
    OilTracerFillAmount* display = nullptr;
};

/// The ship's drill and tank, with the drained amount bound to the tank's AddOil.
struct Ship {
    // The drill rate is the capacity divided by secondsToFill: 100 and 10 give 10 units a second.
    // The capacity is given to the tank and to the drill separately, and the two must agree.
    Ship(test::TestRun& run, float capacityValue, float secondsToFill) {
        engine::GameObject& object = run.world.CreateGameObject("Ship");
        object.SetActive(false);
        tank = &object.AddComponent<ShipTankManager>();
        drill = &object.AddComponent<DrillingManager>();
        capacity->SetValue(capacityValue);
        speed->SetValue(secondsToFill);
        tank->capacity = capacity.get();
        test::Wire(tank->currentOilAmountInTank, *amount);
        test::Wire(tank->isTankFull, *full);
        drill->tankCapacity.value = capacityValue;
        drill->currentDrillSpeed = speed.get();
        // This is the variable the tank writes through isTankFull, which is how the drill learns
        // that it has to stop.
        drill->isTankFull = full.get();
        drill->onDrainOil = drained.get();
        drill->stopDrillAnimation = stopAnimation.get();
        drill->playSound = playSound.get();
        object.SetActive(true);
        // The handler looks the tank up through the reference at each raise and does nothing if it
        // is gone.
        engine::Ref<ShipTankManager> self(tank);
        drained->Register(self, [self](const float& a) {
            if (auto* t = self.Get()) t->AddOil(a);
        });
    }
    std::unique_ptr<engine::SharedVariable<float>> capacity = test::Variable<float>("capacity");
    std::unique_ptr<engine::SharedVariable<float>> speed = test::Variable<float>("currentDrillSpeed");
    std::unique_ptr<engine::SharedVariable<float>> amount = test::Variable<float>("currentOilAmount");
    std::unique_ptr<engine::SharedVariable<bool>> full = test::Variable<bool>("isTankFull");
    std::unique_ptr<engine::EventChannel<float>> drained = test::Channel<float>("onDrainOil");
    std::unique_ptr<engine::EventChannel<Void>> stopAnimation = test::Channel<Void>("stopDrillAnimation");
    std::unique_ptr<engine::EventChannel<int>> playSound = test::Channel<int>("playSound");
    ShipTankManager* tank = nullptr;
    DrillingManager* drill = nullptr;
};

TEST(Drilling, ASlickIsDrainedAtItsRateIntoTheTankAndRunsOutOnce) {
    engine::test::LogCapture log;
    test::TestRun run;
    Slick s(run, 5);
    Ship ship(run, 100, 10);  // 10 units a second
    test::RaiseLog<int> sounds(*ship.playSound, ship.tank);
    test::RaiseLog<Void> stops(*ship.stopAnimation, ship.tank);
    test::RaiseLog<engine::Ref<engine::GameObject>> ranOut(*s.ranOut, ship.tank);
    ship.drill->StartDrillFromOilArea(&s.slick->gameObject());
    EXPECT_EQ(sounds.values, std::vector<int>{DrillingManager::SuckingOilSound});
    // One frame takes 10 * 0.1 = 1 unit. The rest of 4 is stored under the slick's id in the same
    // frame.
    run.world.Step(0.1);
    EXPECT_FLOAT_EQ(ship.amount->Value(), 1);
    EXPECT_FLOAT_EQ(s.left(), 4);
    EXPECT_FLOAT_EQ(run.prefs.GetFloat("slick-guid", -1), 4);
    // Four of these ten frames empty the slick; the others must not drain further or report the
    // end again.
    run.world.RunFor(1.0, 0.1);
    EXPECT_FLOAT_EQ(ship.amount->Value(), 5);
    EXPECT_FLOAT_EQ(s.left(), 0);
    EXPECT_EQ(s.spot->drained, 1);
    ASSERT_EQ(ranOut.count(), 1u);
    EXPECT_EQ(ranOut.values[0].Get(), &s.slick->gameObject());
    EXPECT_FALSE(ship.drill->startDrill);
    EXPECT_EQ(stops.count(), 1u);
    // The drained slick's rest is not left behind under its id.
    EXPECT_FALSE(run.prefs.HasKey("slick-guid"));
    EXPECT_TRUE(log.errors().empty());
}

TEST(Drilling, AFrameThatWouldTakeMoreThanTheRestTakesTheWholeRest) {
    test::TestRun run;
    Slick s(run, 10);
    Ship ship(run, 400, 10);  // 40 a second: a frame of a third of a second would take 13.3
    test::RaiseLog<engine::Ref<engine::GameObject>> ranOut(*s.ranOut, ship.tank);
    ship.drill->StartDrillFromOilArea(&s.slick->gameObject());
    run.world.Step(1.0 / 3.0);
    EXPECT_FLOAT_EQ(ship.amount->Value(), 10);
    EXPECT_FLOAT_EQ(s.left(), 0);
    // The slick is already empty, so these frames check that its end is not announced a second
    // time.
    run.world.RunFor(1.0, 0.1);
    EXPECT_EQ(ranOut.count(), 1u);
    EXPECT_EQ(s.spot->drained, 1);
}

TEST(Drilling, ATankWithLessRoomThanAFrameTakesWhatFitsAndTheSlickStillLosesTheFrame) {
    test::TestRun run;
    Slick s(run, 50);
    Ship ship(run, 100, 1);  // 100 a second: a frame of 0.1 s drills 10
    ship.amount->SetValue(96);
    ship.drill->StartDrillFromOilArea(&s.slick->gameObject());
    // The drill takes 10 from the slick, but the tank goes from 96 to 100 and has room for only 4.
    // The other 6 are lost, since the slick still drops from 50 to 40.
    run.world.Step(0.1);
    EXPECT_FLOAT_EQ(ship.amount->Value(), 100);
    EXPECT_TRUE(ship.full->Value());
    EXPECT_FLOAT_EQ(s.left(), 40);
    // The full flag set in the previous frame stops the drill before it takes more, so the slick
    // stays at 40.
    run.world.Step(0.1);
    EXPECT_FALSE(ship.drill->startDrill);
    EXPECT_FLOAT_EQ(s.left(), 40);
}

/// A boat model with one drill bone under the ship, taking 1.5 s to reach the water.
DrainFromTracerAnimation& DrillGoingDown(test::TestRun& run, Ship& ship) {
    engine::GameObject& mesh = run.world.CreateGameObject("Mesh", &ship.drill->gameObject());
    engine::GameObject& model = run.world.CreateGameObject("Boat", &mesh);
    // The model is kept inactive until its drill bone is set, so the handler is activated with the
    // bone in place.
    model.SetActive(false);
    model.AddComponent<BoatMeshHandler>().drillBone = {&run.world.CreateGameObject("Bone", &model).transform()};
    model.SetActive(true);
    auto& drain = ship.drill->gameObject().AddComponent<DrainFromTracerAnimation>();
    drain.mesh = &mesh.transform();
    drain.drillReachZoneSpeed.value = 1.5f;
    return drain;
}

// Adds the manager to the ship's own object with the same drill and full flag, so an entry is
// judged by what the tank last wrote. Tests may set further fields on the returned reference.
ShipManager& ShipEntry(Ship& ship) {
    auto& manager = ship.drill->gameObject().AddComponent<ShipManager>();
    manager.drillManager = ship.drill;
    manager.isTankFull = ship.full.get();
    return manager;
}

TEST(Drilling, OilFlowsOnlyOnceTheDrillHasReachedTheWater) {
    test::TestRun run;
    Slick s(run, 50);
    Ship ship(run, 100, 10);
    DrainFromTracerAnimation& drain = DrillGoingDown(run, ship);
    DrillingManager::StartWhenDrillArrives(s.slick->gameObject(), &drain, *ship.drill);
    // The descent takes 1.5 s: at 1.4 s nothing may flow, and at 1.6 s the drill must be running.
    run.world.RunFor(1.4, 0.1);
    EXPECT_FALSE(ship.drill->startDrill);
    EXPECT_FLOAT_EQ(ship.amount->Value(), 0);
    run.world.RunFor(0.2, 0.1);
    EXPECT_TRUE(ship.drill->startDrill);
    run.world.RunFor(1.0, 0.1);
    // One second yields about 10 units; the bound of 9 allows for one frame of 1 unit. The tank
    // has room, so what it holds and what is left must still add up to 50.
    EXPECT_GT(ship.amount->Value(), 9);
    EXPECT_FLOAT_EQ(ship.amount->Value() + s.left(), 50);
}

TEST(Drilling, ADrillStoppedOnItsWayDownNeverStartsDrilling) {
    test::TestRun run;
    Slick s(run, 50);
    Ship ship(run, 100, 10);
    DrainFromTracerAnimation& drain = DrillGoingDown(run, ship);
    DrillingManager::StartWhenDrillArrives(s.slick->gameObject(), &drain, *ship.drill);
    run.world.RunFor(0.5, 0.1);
    drain.StopDrill();
    // This runs to 2.5 s, well past the 1.5 s at which the drill would have arrived, so a start
    // that was merely delayed would show up.
    run.world.RunFor(2.0, 0.1);
    EXPECT_FALSE(ship.drill->startDrill);
    EXPECT_FLOAT_EQ(s.left(), 50);
}

TEST(OilTracerEntry, EnteringASlickBeforeTheShipsStartUpDrillsAThirdOfASecondLater) {
    test::TestRun run;
    Slick s(run, 50);
    Ship ship(run, 100, 10);
    ShipManager& manager = ShipEntry(ship);
    auto scene = test::Channel<Void>("startDrillScene");
    manager.startDrillScene = scene.get();
    test::RaiseLog<Void> scenes(*scene, ship.tank);
    run.world.RunFor(0.1, 0.02);
    OilTracerEntry::Enter(manager, &s.slick->gameObject());
    // The slick is remembered at once, although drilling waits.
    EXPECT_EQ(manager.CurrentOilTracer.Get(), &s.slick->gameObject());
    // The checks at 0.28 s and 0.32 s after entry bracket the wait. This ship has no drill
    // animation, so no descent is added to it.
    run.world.RunFor(0.28, 0.02);
    EXPECT_EQ(scenes.count(), 0u);
    EXPECT_FALSE(ship.drill->startDrill);
    run.world.RunFor(0.04, 0.02);
    EXPECT_EQ(scenes.count(), 1u);
    EXPECT_TRUE(ship.drill->startDrill);
}

TEST(OilTracerEntry, AFullTankIgnoresTheSlick) {
    test::TestRun run;
    Slick s(run, 50);
    Ship ship(run, 100, 10);
    ShipManager& manager = ShipEntry(ship);
    run.world.RunFor(0.3, 0.02);
    ship.full->SetValue(true);
    OilTracerEntry::Enter(manager, &s.slick->gameObject());
    // The entry is refused as a whole: the slick is not even remembered as the current one.
    EXPECT_EQ(manager.CurrentOilTracer.Get(), nullptr);
    EXPECT_FALSE(ship.drill->startDrill);
}

TEST(Drilling, AFullTankDoesNotStartDrilling) {
    test::TestRun run;
    Slick s(run, 50);
    Ship ship(run, 100, 10);
    ship.full->SetValue(true);
    // Calls the drill directly, without a ShipManager, so the drill has to check the full flag
    // itself.
    ship.drill->StartDrillFromOilArea(&s.slick->gameObject());
    EXPECT_FALSE(ship.drill->startDrill);
}

TEST(Drilling, ASlickEndsWhenItsDrainableShareIsGoneAndTheRestIsDiscarded) {
    test::TestRun run;
    Slick s(run, 50, 0.8f);
    EXPECT_FLOAT_EQ(s.display->lowerValue, 10);
    Ship ship(run, 100, 10);
    ship.drill->StartDrillFromOilArea(&s.slick->gameObject());
    // 39 frames of 1 unit leave 50 - 39 = 11, one above the limit. The display counts 39 of the 40
    // drainable units, just short of 100 percent.
    run.world.RunFor(3.9, 0.1);
    EXPECT_EQ(s.spot->drained, 0);
    EXPECT_FLOAT_EQ(s.left(), 11);
    EXPECT_LT(s.display->GetPercentage(), 100);
    // SetAmount changes only the amount and does not end the slick, so the test can touch the
    // limit to read 100 percent and then go back to 11.
    s.slick->SetAmount(10);
    EXPECT_FLOAT_EQ(s.display->GetPercentage(), 100);
    s.slick->SetAmount(11);
    // This frame takes the 40th unit and reaches the limit. The slick ends and its last 10 units
    // are dropped to 0 without going to the tank.
    run.world.Step(0.1);
    EXPECT_FLOAT_EQ(ship.amount->Value(), 40);
    EXPECT_FLOAT_EQ(s.left(), 0);
    EXPECT_EQ(s.spot->drained, 1);
    run.world.RunFor(0.5, 0.1);
    EXPECT_FLOAT_EQ(ship.amount->Value(), 40);
}

TEST(OilTracerManager, EmptyingAndTheDrainedShareInOneDecreaseRunOutOnce) {
    test::TestRun run;
    Slick s(run, 50, 0.8f);
    test::RaiseLog<engine::Ref<engine::GameObject>> ranOut(*s.ranOut, s.slick);
    // Taking 60 of 50 passes the limit of 10 and empties the slick in one call, so two reasons to
    // end apply together. The stop and the further decrease that follow must not end it again.
    s.slick->DecreaseOilByAmount(60);
    s.slick->OnStop();
    s.slick->DecreaseOilByAmount(1);
    EXPECT_EQ(ranOut.count(), 1u);
    EXPECT_EQ(s.spot->drained, 1);
    EXPECT_FALSE(run.prefs.HasKey("slick-guid"));
}

TEST(OilTracerManager, StoppingAfterTheShareIsGoneRunsOut) {
    test::TestRun run;
    Slick s(run, 50, 0.8f);
    s.slick->SetAmount(10);  // the share is gone, yet no decrease has looked at it
    s.slick->OnStop();
    EXPECT_EQ(s.spot->drained, 1);
}

TEST(OilTracerManager, InitDataTakesTheRestStoredUnderItsId) {
    engine::PrefMap rows;
    // The key has to equal the Id that Slick assigns, as the stored rest is looked up by it.
    rows["slick-guid"] = engine::PrefValue{engine::PrefType::Float, 0, 12.5f, {}};
    test::TestRun run(rows);
    Slick s(run, 50);
    s.slick->InitData();
    EXPECT_FLOAT_EQ(s.left(), 12.5f);
    Slick fresh(run, 30);
    // The id is changed before InitData, so no row matches and the amount of 30 stays as it was.
    fresh.slick->Id = "never-stored";
    fresh.slick->InitData();
    EXPECT_FLOAT_EQ(fresh.left(), 30);
}

TEST(OilTracerFillAmount, DrivesTheStainFromTheAmountLeft) {
    test::TestRun run;
    Slick s(run, 50, 0.8f);
    engine::Material stain, ground;
    s.display->tankMaterial = &stain;
    s.display->AddMaterial(&ground);
    s.display->refId = "_Fill";
    s.display->refId1 = "_Ground";
    s.display->tankMaterialMin = 0.2f;
    s.display->tankMaterialMax = 0.8f;
    // 25 of 50 is a fraction of 0.5, which maps to 0.2 + 0.5 * (0.8 - 0.2) = 0.5. The text counts
    // the drainable share instead: 25 of 40 units is 62.5 percent, shown as 62.
    s.slick->SetAmount(25);
    run.world.Step(0.02);
    EXPECT_FLOAT_EQ(stain.GetFloat("_Fill"), 0.5f);
    EXPECT_FLOAT_EQ(ground.GetFloat("_Ground"), 0.5f);
    EXPECT_EQ(s.display->percentageText->text, "62%");
    s.display->Invert = true;
    // Half full would read the same inverted or not, hence 40: the fraction 0.8 becomes 0.2, and
    // 0.2 + 0.2 * 0.6 = 0.32. Without Invert it would be 0.68.
    s.slick->SetAmount(40);
    run.world.Step(0.02);
    EXPECT_FLOAT_EQ(stain.GetFloat("_Fill"), 0.32f);
}

}  // namespace
}  // namespace ocean
