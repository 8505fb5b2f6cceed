/*
 * Checks how ShipManager restores the ship's position, saves it and reports the area it starts in.
 * GameRun is one run of the game over an in-memory preferences store, and its rows can be handed
 * to a second run. The position is restored by the time MakeShip returns, while the area step
 * follows about 0.2 seconds later and sets the zone variables. Pausing and quitting write the
 * record "PlayerData", which the next ship reads.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/events/EventChannel.h"
#include "engine/events/SharedVariable.h"
#include "engine/storage/Json.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/PreferencesBackend.h"
#include "engine/storage/PreferencesSystem.h"
#include "ocean/effects/AreaLookup.h"
#include "ocean/save/SaveTypeRegistration.h"
#include "ocean/ship/ShipManager.h"
#include "tests/support/TestLog.h"

namespace ocean {
namespace {

using engine::Vector3;

// One run of the game over the rows an earlier run left in the store.
struct GameRun {
    // The rows move into the memory backend before any ship exists, so a ship made later finds
    // them as if an earlier run had left them.
    explicit GameRun(engine::PrefMap rows = {})
        : prefs(world
                    .AddSystem<engine::PreferencesSystem>(std::make_unique<engine::Preferences>(
                        std::make_unique<engine::MemoryPreferencesBackend>(std::move(rows))))
                    .store()) {
        RegisterSaveTypes();
        showUI.replayBufferSize = 0;
        showUI.Register(engine::Ref<engine::Object>(&showUI), [this] { ++raises; });
    }

    // The object gets its position before the component is added, because a restore takes x and z
    // from the record but keeps the height found in the scene.
    ShipManager& MakeShip(Vector3 at, int zone = 0) {
        // The same zone is returned for every position, so a test picks the area without regard to
        // where the ship is.
        world.GetOrAddSystem<AreaLookup>().zoneOf = [zone](Vector3) { return zone; };
        engine::World::ConstructionScope scope(world);
        auto& object = world.CreateGameObject("Ship");
        object.transform().SetPosition(at);
        auto& ship = object.AddComponent<ShipManager>();
        ship.showUIRequirements = &showUI;
        ship.currentZoneIndex = &zoneIndex;
        ship.currentZoneAnalytics = &zoneCode;
        return ship;
    }

    // Save comes first so that pending changes reach the backend before its rows are copied. The
    // cast is valid because the constructor installs exactly this type of backend.
    engine::PrefMap Rows() {
        prefs.Save();
        return static_cast<engine::MemoryPreferencesBackend&>(prefs.backend()).stored();
    }

    // Reads through the preferences and not the backend, so it sees a record as soon as it is set.
    engine::Json Saved() const { return engine::ParseJson(prefs.GetString("PlayerData")).value; }

    // Has to stay above prefs: members are built in the order they are declared, and the
    // initialiser of prefs adds a system to this world.
    engine::World world;
    engine::Preferences& prefs;
    engine::EventChannel<engine::Void> showUI;
    engine::SharedVariable<int> zoneIndex;
    engine::SharedVariable<std::string> zoneCode;
    int raises = 0;
};

void ExpectNear(Vector3 got, Vector3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << got;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << got;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << got;
}

TEST(ShipManager, ASavedPositionIsRestoredAtTheScenesHeightBeforeTheFirstFrame) {
    GameRun run;
    // The record holds x and z but no height, so the 0.4 expected below can come only from the
    // scene.
    run.prefs.SetString("PlayerData", R"({"dataSaverTypes":3,"playerPositionX":10.0,"playerPositionZ":35.0})");
    ShipManager& ship = run.MakeShip({1, 0.4f, 2});
    ExpectNear(ship.transform().position(), {10, 0.4f, 35});
}

TEST(ShipManager, WithoutAPositionRecordTheShipStaysWhereTheScenePutIt) {
    struct Case {
        const char* name;
        const char* stored;
    };
    // A null text means that the key is not set at all. The second record has usable coordinates
    // but a different dataSaverTypes, so the kind must be checked before they are applied.
    const Case cases[] = {
        {"no record", nullptr},
        {"a record of another kind", R"({"dataSaverTypes":2,"playerPositionX":10.0,"playerPositionZ":35.0})"},
        {"text that does not parse", "{not json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::test::LogCapture log;
        GameRun run;
        if (c.stored) run.prefs.SetString("PlayerData", c.stored);
        ShipManager& ship = run.MakeShip({1, 0.4f, 2});
        ExpectNear(ship.transform().position(), {1, 0.4f, 2});
        // Runs past the 0.2 second delay, to show that a missing or unusable record does not hold
        // up the area step.
        run.world.RunFor(0.25, 0.05);
        EXPECT_TRUE(ship.isDataInitalized) << "the area step runs in every case";
        EXPECT_EQ(run.zoneCode.Value(), "001");
    }
}

TEST(ShipManager, TheStartAreaIsReportedAfterAFifthOfASecond) {
    struct Case {
        const char* name;
        int zone;
        int raises;
        const char* code;
    };
    // The code is the zone index plus one, padded to three digits, so index 11 gives "012". The
    // first area raises no event; the others raise one.
    const Case cases[] = {
        {"the first area", 0, 0, "001"},
        {"the third area", 2, 1, "003"},
        {"the twelfth area", 11, 1, "012"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameRun run;
        ShipManager& ship = run.MakeShip({0, 0, 0}, c.zone);
        // No case uses -1, so as long as it is still there the area step has not run.
        run.zoneIndex.SetValue(-1);
        // Three frames of 0.05 stay below the delay, and the two further on take the total to
        // 0.25, beyond it.
        run.world.RunFor(0.15, 0.05);
        EXPECT_FALSE(ship.isDataInitalized);
        EXPECT_EQ(run.zoneIndex.Value(), -1);
        EXPECT_EQ(run.raises, 0);

        run.world.RunFor(0.1, 0.05);
        EXPECT_TRUE(ship.isDataInitalized);
        EXPECT_EQ(run.zoneIndex.Value(), c.zone);
        EXPECT_EQ(run.zoneCode.Value(), c.code);
        EXPECT_EQ(run.raises, c.raises);
        run.world.RunFor(1.0, 0.05);
        EXPECT_EQ(run.raises, c.raises) << "once only";
    }
}

TEST(ShipManager, TheAreaIsTheOneAtTheRestoredPosition) {
    GameRun run;
    run.prefs.SetString("PlayerData", R"({"dataSaverTypes":3,"playerPositionX":250.0,"playerPositionZ":0.0})");
    ShipManager& ship = run.MakeShip({0, 0, 0});
    // Replaces the fixed zone before the delay is over. The restored x of 250 gives index 2 and so
    // "003", while the scene's x of 0 would give "001".
    run.world.GetSystem<AreaLookup>()->zoneOf = [](Vector3 p) { return static_cast<int>(p.x / 100.0f); };
    run.world.RunFor(0.25, 0.05);
    EXPECT_TRUE(ship.isDataInitalized);
    EXPECT_EQ(run.zoneCode.Value(), "003");
}

TEST(ShipManager, PausingSavesAndResumingDoesNot) {
    GameRun run;
    ShipManager& ship = run.MakeShip({0, 0.4f, 0});
    run.world.Step(0.05);
    // An ordinary frame writes nothing, so the record found later comes from the pause.
    EXPECT_FALSE(run.prefs.HasKey("PlayerData"));

    ship.transform().SetPosition({7, 0.4f, -3});
    run.world.SetApplicationPaused(true);
    engine::Json saved = run.Saved();
    // The whole record is compared, which also shows that the height is not stored.
    EXPECT_EQ(saved, engine::Json::parse(R"({"dataSaverTypes":3,"playerPositionX":7.0,"playerPositionZ":-3.0})"));

    // The ship moves while paused, so a save on resuming would change the record and be noticed.
    ship.transform().SetPosition({50, 0.4f, 50});
    run.world.SetApplicationPaused(false);
    EXPECT_EQ(run.Saved(), saved);
}

TEST(ShipManager, QuittingSavesAndTheNextRunStartsThere) {
    engine::PrefMap rows;
    {
        // The inner block destroys the first run before the second starts, so the rows are all
        // that passes between them.
        GameRun first;
        ShipManager& ship = first.MakeShip({0, 0.4f, 0});
        first.world.Step(0.05);
        // The height of 3 is there to be lost: the second run must show its own scene's 0.4.
        ship.transform().SetPosition({12.5f, 3.0f, 8.25f});
        first.world.Quit();
        rows = first.Rows();
    }
    GameRun second(std::move(rows));
    ShipManager& ship = second.MakeShip({0, 0.4f, 0});
    ExpectNear(ship.transform().position(), {12.5f, 0.4f, 8.25f});
}

}  // namespace
}  // namespace ocean
