/*
 * Checks how a ship's tank fills, reports that it is full, and keeps its state across runs. Tank
 * assembles the component with its shared variables and channels; a test seeds those variables,
 * calls a tank method and reads back the amount, the full flag, the number of saves and the raises
 * of the full event. The persistence tests play two runs one after the other and hand the stored
 * rows of the first to the second.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/events/EventTypes.h"
#include "ocean/save/ShipDataManager.h"
#include "ocean/ship/ShipTankManager.h"
#include "tests/ocean/oil/OilTestSupport.h"
#include "tests/ocean/save/TestRun.h"
#include "tests/support/TestLog.h"

namespace ocean {
namespace {

using engine::Void;

/// A helper ship's settings: the capacity its area gives helpers.
class TestHelper final : public engine::Component, public IHelperTankCapacity {
public:
    float helperCapacity = 0.0f;
    float GetHelperCapacity() const override { return helperCapacity; }
};

/// A ship's tank wired as the scene wires it: its amount and full flag in shared variables,
/// its full flag's change bound to OnTankFullChanged, its saves counted.
struct Tank {
    // The run is held by reference and must outlive the Tank. The save callback captures this, so
    // a Tank has to stay where it was built.
    explicit Tank(test::TestRun& r, float capacityValue = 100.0f, bool keepsFullFlag = false) : run(r) {
        // Connects the variable to its change channel; without it a write to the flag would not
        // reach OnTankFullChanged.
        full->changed = fullChanged.get();
        engine::GameObject& ship = run.world.CreateGameObject("Ship");
        // Kept inactive while the fields are set, so the component wakes with its wiring complete
        // at SetActive(true) below.
        ship.SetActive(false);
        tank = &ship.AddComponent<ShipTankManager>();
        capacity->SetValue(capacityValue);
        tank->capacity = capacity.get();
        tank->isInfinity = infinite.get();
        test::Wire(tank->currentOilAmountInTank, *amount);
        test::Wire(tank->isTankFull, *full);
        tank->onTankIsFull.eventValue = onFull.get();
        tank->loadTankState = keepsFullFlag;
        tank->RequestSaveData = [this] { ++saves; };
        ship.SetActive(true);
        // The handler holds a Ref instead of a plain pointer, so a change raised after the tank is
        // destroyed finds null and does nothing.
        engine::Ref<ShipTankManager> self(tank);
        fullChanged->Register(self, [self](const bool& v) {
            if (auto* t = self.Get()) t->OnTankFullChanged(v);
        });
    }

    test::TestRun& run;
    std::unique_ptr<engine::SharedVariable<float>> capacity = test::Variable<float>("capacity");
    std::unique_ptr<engine::SharedVariable<bool>> infinite = test::Variable<bool>("isInfinity");
    std::unique_ptr<engine::SharedVariable<float>> amount = test::Variable<float>("currentOilAmount");
    std::unique_ptr<engine::SharedVariable<bool>> full = test::Variable<bool>("isTankFull");
    std::unique_ptr<engine::EventChannel<bool>> fullChanged = test::Channel<bool>("isTankFull changed");
    std::unique_ptr<engine::EventChannel<Void>> onFull = test::Channel<Void>("onTankIsFull");
    ShipTankManager* tank = nullptr;
    int saves = 0;
};

// The tank snaps to full when less than three units of room remain: 90 + 7 = 97 leaves exactly 3
// and stays, while 96.5 + 0.6 = 97.1 becomes 100. A change of amount asks for one save, and
// reaching full raises the event once. A tank already full and flagged does neither.
TEST(ShipTankManager, AddOil) {
    struct Case {
        const char* name;
        float capacity, start, add;
        bool infinite, flaggedFull;
        float expected;
        bool full;
        int saves, fullRaised;
    };
    const Case cases[] = {
        {"below capacity adds", 100, 50, 10, false, false, 60, false, 1, 0},
        {"three under capacity is not yet full", 100, 90, 7, false, false, 97, false, 1, 0},
        {"within three of capacity snaps to full", 100, 96.5f, 0.6f, false, false, 100, true, 1, 1},
        {"more than the room left fills to capacity", 100, 50, 80, false, false, 100, true, 1, 1},
        {"a negative amount stops at empty", 100, 5, -10, false, false, 0, false, 1, 0},
        {"at capacity nothing changes and nothing is saved", 100, 100, 5, false, true, 100, true, 0, 0},
        {"the infinite tank goes past capacity and is never full", 100, 100, 50, true, false, 150, false, 1, 0},
        {"a helper's tank uses its area's helper capacity", -1, 10, 15, false, false, 25, true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestRun run;
        Tank t(run, c.capacity < 0 ? 100.0f : c.capacity);
        // A negative capacity marks the helper case. The tank's own capacity stays 100, so being
        // full at 10 + 15 = 25 proves that the helper's figure is the one used.
        if (c.capacity < 0) {
            auto& helper = run.world.CreateGameObject("Helper").AddComponent<TestHelper>();
            helper.helperCapacity = 25;
            t.tank->shipHelperManager = &helper;
        }
        t.amount->SetValue(c.start);
        t.full->SetValue(c.flaggedFull);
        t.infinite->SetValue(c.infinite);
        // Created after the seeding, so that only raises caused by AddOil are counted.
        test::RaiseLog<Void> raised(*t.onFull, t.tank);
        t.tank->AddOil(c.add);
        EXPECT_FLOAT_EQ(t.amount->Value(), c.expected);
        EXPECT_EQ(t.full->Value(), c.full);
        EXPECT_EQ(t.saves, c.saves);
        EXPECT_EQ(static_cast<int>(raised.count()), c.fullRaised);
    }
}

// The amount stays at 120 and is not cut back to the capacity of 100. The first add sets the
// missing flag and raises the event; the second finds the flag set and does nothing. No save is
// requested, as the amount did not change.
TEST(ShipTankManager, ATankLeftAtCapacityWithoutItsFlagIsFlaggedOnceByTheNextAdd) {
    test::TestRun run;
    Tank t(run);
    t.amount->SetValue(120);  // what the infinite tank leaves when it ends
    test::RaiseLog<Void> raised(*t.onFull, t.tank);
    t.tank->AddOil(5);
    t.tank->AddOil(5);
    EXPECT_FLOAT_EQ(t.amount->Value(), 120);
    EXPECT_TRUE(t.full->Value());
    EXPECT_EQ(raised.count(), 1u);
    EXPECT_EQ(t.saves, 0);
}

TEST(ShipTankManager, TheAmountIsWrittenInTheShipRecordAndComesBackInTheNextRun) {
    engine::PrefMap rows;
    {
        // The inner scope ends the first run before the second begins, so the stored rows are the
        // one thing that links them.
        test::TestRun first;
        engine::GameObject& root = first.world.CreateGameObject("ShipRoot");
        root.AddComponent<ShipDataManager>().prefID = "ship";
        Tank t(first);
        t.tank->gameObject().SetParent(&root);
        first.world.Step(0.02);  // the data manager binds its handlers before the first frame
        t.tank->AddOil(42.5f);
        EXPECT_NE(first.prefs.GetString("ship").find("\"currentOilAmount\": 42.5"), std::string::npos);
        rows = first.Rows();
    }
    test::TestRun second(rows);
    engine::GameObject& root = second.world.CreateGameObject("ShipRoot");
    // The record is looked up by prefID, so it has to match the first run's.
    root.AddComponent<ShipDataManager>().prefID = "ship";
    Tank t(second);
    t.tank->gameObject().SetParent(&root);
    second.world.Step(0.02);
    EXPECT_FLOAT_EQ(t.amount->Value(), 42.5f);
}

TEST(ShipTankManager, AStoredFullFlagIsRestoredAndAnnouncedAThirdOfASecondAfterStart) {
    engine::PrefMap rows;
    {
        test::TestRun first;
        Tank t(first, 100, true);
        t.amount->SetValue(99);
        t.tank->AddOil(1);
        EXPECT_EQ(first.prefs.GetInt(ShipTankManager::TankFullKey), 1);
        rows = first.Rows();
    }
    test::TestRun second(rows);
    Tank t(second, 100, true);
    test::RaiseLog<Void> raised(*t.onFull, t.tank);
    // The flag is still down after 0.28 seconds and up after 0.32, so the delay ends between the
    // two.
    second.world.RunFor(0.28, 0.02);
    EXPECT_FALSE(t.full->Value());
    second.world.RunFor(0.04, 0.02);
    EXPECT_TRUE(t.full->Value());
    EXPECT_EQ(raised.count(), 1u);
}

TEST(ShipTankManager, SellingAndThePowerUpClearTheFullFlag) {
    test::TestRun run;
    Tank t(run, 100, true);
    t.full->SetValue(true);
    t.tank->OnOilSold();
    EXPECT_FALSE(t.full->Value());
    // The default of -1 tells a stored 0 from a key that was not written.
    EXPECT_EQ(run.prefs.GetInt(ShipTankManager::TankFullKey, -1), 0);
    t.full->SetValue(true);
    t.tank->TankPowerUpStarted();
    EXPECT_FALSE(t.full->Value());
}

// Despite its name the method sets the amount of oil, here to 250 in a tank of 100, without
// raising the full flag.
TEST(ShipTankManager, SetCurrentCapacityNeitherClampsNorSaves) {
    test::TestRun run;
    Tank t(run);
    t.tank->SetCurrentCapacity(250);
    EXPECT_FLOAT_EQ(t.amount->Value(), 250);
    EXPECT_FALSE(t.full->Value());
    EXPECT_EQ(t.saves, 0);
    t.tank->tankFillSpeed.value = 20;
    // The fill speed acts as the seconds for a whole tank: 100 / 20 = 5. The amount of 250 would
    // have given 12.5.
    EXPECT_FLOAT_EQ(t.tank->GetAmountPerSecond(), 5);
}

}  // namespace
}  // namespace ocean
