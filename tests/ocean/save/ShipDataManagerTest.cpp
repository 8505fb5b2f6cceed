/*
 * Checks that the values held by a ship's component handlers pass from one run to the next through
 * a single record under the ship's id. A first run saves, its rows seed the store of a second run,
 * and a ship built there loads them on its first frame. Other tests start with no record, with a
 * damaged one or with no manager. TestTank counts the loads and exposes the record its base class
 * holds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "ocean/save/ComponentDataHandlerBase.h"
#include "ocean/save/ShipDataManager.h"
#include "tests/ocean/save/TestRun.h"
#include "tests/support/TestLog.h"

namespace ocean {
namespace {

constexpr const char* ShipId = "ship-data-manager";

class TestTank final : public TankComponentDataHandler {
public:
    // Counts calls, not usable records: a stored list that is empty, or whose element is null or
    // of another class, still raises it to 1.
    int loads = 0;
    void LoadData(std::shared_ptr<ComponentSaveDataBase> data) override {
        ++loads;
        TankComponentDataHandler::LoadData(std::move(data));
    }
    const TankSaveData* record() const { return _tankSaveData.get(); }
};

/// A ship with its data manager on the root and a tank on a child, started on the first frame.
struct Ship {
    explicit Ship(test::TestRun& run, float startingAmount = 0.0f) {
        engine::GameObject& root = run.world.CreateGameObject("Ship");
        manager = &root.AddComponent<ShipDataManager>();
        // The id has to be set before the step below, since the manager looks up its record under
        // it on the first frame.
        manager->prefID = ShipId;
        tank = &run.world.CreateGameObject("Tank", &root).AddComponent<TestTank>();
        // Before the first frame this only gives the tank an amount and writes nothing to the
        // store. A stored record then replaces it: starting from 0, a stored 12.5 leaves 12.5.
        tank->SaveData(startingAmount);
        // The callback keeps a pointer to this Ship, so the object must stay where it was built.
        // It is set before the step because the load happens there.
        tank->OnDataLoaded = [this] { ++dataLoaded; };
        run.world.Step(0.02);
    }
    ShipDataManager* manager = nullptr;
    TestTank* tank = nullptr;
    int dataLoaded = 0;
};

TEST(ShipDataManager, TheTankGetsItsAmountBackInTheNextRun) {
    // Lives outside the block so that the rows outlast the first run, which is destroyed before
    // the second begins. Only stored data can carry the amount across.
    engine::PrefMap rows;
    {
        test::TestRun first;
        Ship ship(first);
        ship.tank->SaveData(12.5f);
        const std::string text = first.prefs.GetString(ShipId);
        // The ship record is indented by four spaces, unlike compact records, and names a type at
        // both levels. The type name decides what a load creates, as the table of unusable records
        // shows.
        EXPECT_EQ(text,
                  "{\n"
                  "    \"$type\": \"ShipData\",\n"
                  "    \"ComponentSaveDataBases\": [\n"
                  "        {\n"
                  "            \"$type\": \"TankSaveData\",\n"
                  "            \"currentOilAmount\": 12.5\n"
                  "        }\n"
                  "    ]\n"
                  "}");
        rows = first.Rows();
    }
    test::TestRun second(rows);
    Ship ship(second);
    EXPECT_EQ(ship.tank->loads, 1);
    EXPECT_EQ(ship.dataLoaded, 1);
    ASSERT_NE(ship.tank->record(), nullptr);
    EXPECT_EQ(ship.tank->record()->currentOilAmount, 12.5f);
    // The loaded list holds the tank's own record, so its changes are saved.
    EXPECT_EQ(ship.manager->_myData->ComponentSaveDataBases.at(0).get(), ship.tank->record());
}

TEST(ShipDataManager, WithoutAStoredRecordNoHandlerLoadsAndTheStartingAmountStays) {
    test::TestRun run;
    Ship ship(run, 30.0f);
    EXPECT_EQ(ship.tank->loads, 0);
    EXPECT_EQ(ship.dataLoaded, 0);
    EXPECT_EQ(ship.tank->record()->currentOilAmount, 30.0f);
    // The tank's record is in the list although nothing was stored, so a later change has a place
    // to be saved from. Starting alone does not write the key.
    ASSERT_EQ(ship.manager->_myData->ComponentSaveDataBases.size(), 1u);
    EXPECT_FALSE(run.prefs.HasKey(ShipId));
}

TEST(ShipDataManager, RecordsMatchHandlersByPositionInHierarchyOrder) {
    engine::PrefMap rows;
    {
        test::TestRun first;
        engine::GameObject& root = first.world.CreateGameObject("Ship");
        auto& manager = root.AddComponent<ShipDataManager>();
        manager.prefID = ShipId;
        // The handler on the root comes before the one on the child, so the stored list is 1.0,
        // then 2.0. The second run must build the same order: with the two swapped, the amounts
        // would go to the wrong tanks.
        auto& outer = root.AddComponent<TestTank>();
        auto& inner = first.world.CreateGameObject("Hold", &root).AddComponent<TestTank>();
        first.world.Step(0.02);
        ASSERT_EQ(manager.componentDataHandlerBases.size(), 2u);
        outer.SaveData(1.0f);
        inner.SaveData(2.0f);
        rows = first.Rows();
    }
    test::TestRun second(rows);
    engine::GameObject& root = second.world.CreateGameObject("Ship");
    root.AddComponent<ShipDataManager>().prefID = ShipId;
    auto& outer = root.AddComponent<TestTank>();
    auto& inner = second.world.CreateGameObject("Hold", &root).AddComponent<TestTank>();
    second.world.Step(0.02);
    EXPECT_EQ(outer.record()->currentOilAmount, 1.0f);
    EXPECT_EQ(inner.record()->currentOilAmount, 2.0f);
}

TEST(ShipDataManager, UnusableStoredRecords) {
    // Missing means the whole record is unusable: the handler is not called and the starting
    // amount of 30 stays. FreshTank means the ship record is accepted but holds nothing usable for
    // the tank, and the handler is still called once.
    enum class Outcome { Missing, FreshTank };
    struct Case {
        const char* name;
        std::string stored;
        Outcome outcome;
        bool setAside;
    };
    const Case cases[] = {
        {"unknown type name", R"({"$type":"Evil","ComponentSaveDataBases":[]})", Outcome::Missing, false},
        {"no type name", R"({"ComponentSaveDataBases":[]})", Outcome::Missing, false},
        {"a record of another class", R"({"$type":"TankSaveData","currentOilAmount":5})", Outcome::Missing, false},
        {"garbage text", "{\"$type\":\"ShipData\",", Outcome::Missing, true},
        {"list of the wrong type", R"({"$type":"ShipData","ComponentSaveDataBases":3})", Outcome::Missing, true},
        {"empty list", R"({"$type":"ShipData","ComponentSaveDataBases":[]})", Outcome::FreshTank, false},
        {"empty element", R"({"$type":"ShipData","ComponentSaveDataBases":[null]})", Outcome::FreshTank, false},
        {"element of an unknown type", R"({"$type":"ShipData","ComponentSaveDataBases":[{"$type":"Evil"}]})",
         Outcome::FreshTank, false},
        {"element of another class",
         R"({"$type":"ShipData","ComponentSaveDataBases":[{"$type":"ComponentSaveDataBase"}]})", Outcome::FreshTank,
         false},
        {"element that is a ship record", R"({"$type":"ShipData","ComponentSaveDataBases":[{"$type":"ShipData"}]})",
         Outcome::FreshTank, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::test::LogCapture log;
        // The text goes straight into the rows, because saving a ship would not produce such
        // records.
        test::TestRun run({{ShipId, engine::PrefValue{engine::PrefType::String, 0, 0.0f, c.stored}}});
        Ship ship(run, 30.0f);

        EXPECT_EQ(run.prefs.HasKey(std::string(ShipId) + ".bad"), c.setAside);
        if (c.outcome == Outcome::Missing) {
            EXPECT_EQ(ship.tank->loads, 0);
            EXPECT_EQ(ship.tank->record()->currentOilAmount, 30.0f);
        } else {
            EXPECT_EQ(ship.tank->loads, 1);
            EXPECT_EQ(ship.dataLoaded, 1);
        }
        // An error is logged exactly when the text is set aside. Records with an unknown or
        // unexpected type name are passed over without one, and no copy is kept.
        EXPECT_EQ(log.errors().empty(), !c.setAside);

        // Whatever was stored, the tank's next change reaches the next run.
        ship.tank->SaveData(8.0f);
        // The ship in the next run starts from 0, so 8 can only come from the store. This shows
        // that a bad record does not block later saves.
        test::TestRun next(run.Rows());
        Ship after(next);
        EXPECT_EQ(after.tank->loads, 1);
        EXPECT_EQ(after.tank->record()->currentOilAmount, 8.0f);
    }
}

TEST(ShipDataManager, AHandlerWithoutAManagerSavesNothing) {
    test::TestRun run;
    auto& tank = run.world.CreateGameObject("Loose tank").AddComponent<TestTank>();
    tank.SaveData(3.0f);
    run.world.Step(0.02);
    // The amount stays in the tank's own record; without a manager above it there is nothing to
    // write that record under a key.
    EXPECT_EQ(run.prefs.keyCount(), 0u);
    EXPECT_EQ(tank.record()->currentOilAmount, 3.0f);
}

}  // namespace
}  // namespace ocean
