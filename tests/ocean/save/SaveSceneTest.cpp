/*
 * Builds a ship from scene JSON and checks that it loads the record stored under the id written in
 * that scene. Type registration comes first, the builder then creates the components and sets
 * their fields, and the first world step lets the ship load. The tank's amount is finally read
 * from the record it offers for saving.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentReport.h"
#include "engine/content/JsonDump.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/core/GameObject.h"
#include "ocean/save/ComponentDataHandlerBase.h"
#include "ocean/save/SaveTypeRegistration.h"
#include "ocean/save/ShipDataManager.h"
#include "tests/ocean/save/TestRun.h"

namespace ocean {
namespace {

// The ship as a scene authors it: its data manager carries an id set with the scene.
const char* const Scene = R"({"objects": [
  {"name": "Ship", "components": [
     {"type": "ShipDataManager", "fields": {"prefID": "ship-from-scene", "dataSaverType": "PlayerData"}}],
   "children": [{"name": "Tank", "components": [{"type": "TankComponentDataHandler"}]}]}
]})";

TEST(SaveScene, AShipBuiltFromTheSceneLoadsUnderItsAuthoredId) {
    RegisterSaveTypes();
    test::TestRun run;
    // Stored before the ship is built, because the ship reads its record during the first step.
    run.prefs.SetString(
        "ship-from-scene",
        R"({"$type":"ShipData","ComponentSaveDataBases":[{"$type":"TankSaveData","currentOilAmount":4.5}]})");
    const nlohmann::json scene = nlohmann::json::parse(Scene);
    engine::ContentReport report;
    {
        // The scope closes before the world steps, so the first frame runs on finished objects.
        engine::World::ConstructionScope scope(run.world);
        engine::ObjectBuilder builder(run.world, nullptr, report);
        builder.AddScene(scene, "Ship.json");
        builder.Finish();
    }
    ASSERT_TRUE(report.ok());
    run.world.Step(0.02);

    auto* manager = run.world.FindObjectOfType<ShipDataManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetID(), "ship-from-scene");
    EXPECT_EQ(manager->dataSaverType, DataSaverTypes::PlayerData);
    // The dump gives the enum value by name, the same form in which the scene writes it.
    EXPECT_EQ(engine::DumpFields(*manager)["dataSaverType"], "PlayerData");

    auto* tank = run.world.FindObjectOfType<TankComponentDataHandler>();
    ASSERT_NE(tank, nullptr);
    auto record = std::dynamic_pointer_cast<TankSaveData>(tank->GetDataToSave());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->currentOilAmount, 4.5f);
}

}  // namespace
}  // namespace ocean
