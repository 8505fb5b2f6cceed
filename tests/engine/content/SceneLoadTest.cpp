/*
 * Loads the fixture content into a world and checks the resulting objects, assets and hook order
 * against the values authored in JSON. The fixture's setup goes as far as loading the "Main" scene
 * but steps no frame, so Awake has already run while Start is still pending. Tests then read
 * fields directly, compare JSON dumps or follow the shared trace of hook calls. Three further
 * tests build their own world or registry, because they look at teardown, at scenes that are
 * broken on disk and at name clashes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/content/AssetRegistry.h"
#include "engine/content/Content.h"
#include "engine/content/JsonDump.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "tests/engine/content/ContentTestTypes.h"
#include "tests/support/TestLog.h"

namespace engine::test {
namespace {

using nlohmann::json;

class SceneLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterContentTestTypes();
        ContentTrace().clear();
        ContentReport report;
        // The message is built only when the assertion fails, so the first error is not touched
        // after a good load.
        ASSERT_TRUE(LoadContent(world, FixtureContentDir(), report)) << report.errors().front().ToString();
        ASSERT_TRUE(world.LoadSceneNow("Main"));
        // These pointers refer to objects of the world, so they hold only while the scene stays
        // loaded.
        ship = world.Find("Ship");
        buoy = world.Find("Buoy 1");
        ASSERT_NE(ship, nullptr);
        ASSERT_NE(buoy, nullptr);
    }

    Tank& TankOf(GameObject& go) { return *go.GetComponent<Tank>(); }

    LogCapture log;
    World world;
    GameObject* ship = nullptr;
    GameObject* buoy = nullptr;
};

TEST_F(SceneLoadTest, DumpMatchesTheAuthoredFixture) {
    json dump = DumpObject(*ship);
    // References are dumped as text: an object by its path, a component as path plus type
    // ("Ship/Hull:test.Tank"), an asset by its name. The value of "big" does not fit into 32 bits,
    // so a narrowed field would show up here.
    json expectedFields = json::parse(R"({
        "open": true, "capacity": 40, "big": 5000000000, "level": 0.5, "precise": 0.25, "label": "main",
        "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4], "i2": [5, 6], "i3": [7, 8, 9],
        "rotation": [0, 0, 90], "tint": [1, 0, 0, 1], "fuel": "Oil",
        "owner": "Ship/Hull", "partner": "Ship/Hull:test.Tank", "settings": "SlowSettings",
        "onFull": [
          {"target": "Buoy 1:test.Tank", "method": "SetAmount", "argument": {"float": 3.5}},
          {"target": "Ship/Hull", "method": "SetActive", "argument": {"bool": true}},
          {"target": "SlowSettings", "method": "Boost"}
        ],
        "levels": [1, 2, 3],
        "prices": [{"amount": 7, "fuel": "Gas"}],
        "price": {"amount": 9, "fuel": "Diesel"},
        "others": ["Ship/Hull:test.Tank", "Buoy 1:test.Tank"]
    })");
    // The whole field object is compared, so a field that is missing from the dump or newly added
    // to it fails the test too.
    EXPECT_EQ(dump["components"][0]["fields"], expectedFields) << dump["components"][0]["fields"].dump(2);
    EXPECT_EQ(dump["components"][0]["type"], "test.Tank");

    // Components and children are removed to compare the object's own data exactly; they are
    // checked separately.
    json top = dump;
    top.erase("components");
    top.erase("children");
    EXPECT_EQ(top, json::parse(R"({"name": "Ship", "tag": "Player", "layer": 3, "active": true,
        "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]}})"))
        << top.dump(2);

    const json& hull = dump["children"][0];
    EXPECT_EQ(hull["name"], "Hull");
    EXPECT_EQ(hull["active"], false);
    EXPECT_EQ(hull["components"][0]["enabled"], false);
    // Hull and Ship refer to each other, so one of the two references must be resolved to an
    // object that comes later in the file.
    EXPECT_EQ(hull["components"][0]["fields"]["partner"], "Ship:test.Tank");
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(SceneLoadTest, TemplateInstanceTakesItsOverrides) {
    EXPECT_EQ(buoy->transform().localPosition(), Vector3(10, 0, 0));
    Tank& tank = TankOf(*buoy);
    // The scene overrides the template's capacity of 10, while the label comes through from the
    // template unchanged.
    EXPECT_EQ(tank.capacity, 50);
    EXPECT_EQ(tank.label, "buoy");
    // The template's references to itself must land in this instance.
    EXPECT_EQ(tank.owner.Get(), buoy);
    EXPECT_EQ(tank.partner.Get(), &TankOf(*ship));
    ASSERT_EQ(tank.onFull.bindings.size(), 1u);
    EXPECT_EQ(tank.onFull.bindings[0].target.Get(), &tank);

    GameObject* light = buoy->FindChild("Light");
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(TankOf(*light).label, "lamp");
    EXPECT_EQ(TankOf(*light).capacity, 1);
    EXPECT_EQ(TankOf(*light).partner.Get(), &tank);
}

TEST_F(SceneLoadTest, FieldsAreSetBeforeAwakeAndEveryAwakeBeforeAnyStart) {
    Tank& shipTank = TankOf(*ship);
    // awakeCapacity holds what the tank saw during Awake. Reading capacity itself would prove
    // nothing about the order, as it could have been set afterwards.
    EXPECT_EQ(shipTank.awakeCapacity, 40);
    EXPECT_TRUE(shipTank.awakeSawSettings);
    EXPECT_EQ(TankOf(*buoy).awakeCapacity, 50);
    EXPECT_FALSE(TankOf(*ship->FindChild("Hull")).awoken) << "inactive objects do not wake";
    world.Step(0.02);
    std::vector<std::string> expected = {"Ship.Awake",      "Ship.OnEnable", "Buoy 1.Awake",
                                         "Buoy 1.OnEnable", "Light.Awake",   "Light.OnEnable",
                                         "Ship.Start",      "Buoy 1.Start",  "Light.Start"};
    std::vector<std::string> trace;
    for (const std::string& step : ContentTrace()) {
        // Assets write OnEnable entries to the same trace. An entry is dropped only when it has
        // both parts: "FastSettings.OnEnable" goes, "Ship.OnEnable" stays.
        if (step.find(".OnEnable") == std::string::npos || step.find("Settings") == std::string::npos)
            trace.push_back(step);
    }
    // Hull is inactive and so has no entry at all, not even after the step.
    EXPECT_EQ(trace, expected);
}

TEST_F(SceneLoadTest, ActionListCallsItsBindingsInOrder) {
    Tank& shipTank = TankOf(*ship);
    auto* slow = world.GetSystem<AssetRegistry>()->Find<Settings>("SlowSettings");
    ASSERT_NE(slow, nullptr);
    // The list has three bindings, each on a different kind of target: a component, an object and
    // an asset. One effect of each is checked below, and Hull starts inactive, so its change is
    // visible.
    shipTank.onFull.Invoke();
    EXPECT_FLOAT_EQ(TankOf(*buoy).amount, 3.5f);
    EXPECT_TRUE(ship->FindChild("Hull")->activeSelf());
    EXPECT_FLOAT_EQ(slow->speed, 1.0f);
}

TEST_F(SceneLoadTest, AssetsResolveForwardReferencesAndEnableInLoadOrder) {
    AssetRegistry& assets = *world.GetSystem<AssetRegistry>();
    auto* fast = assets.Find<Settings>("FastSettings");
    auto* slow = assets.Find<Settings>("SlowSettings");
    ASSERT_TRUE(fast && slow);
    // FastSettings is enabled before SlowSettings yet refers to it, so the reference can be
    // resolved only once both assets exist.
    EXPECT_EQ(fast->next.Get(), slow);
    ASSERT_EQ(fast->prices.size(), 2u);
    EXPECT_EQ(fast->prices[0].fuel, Fuel::Gas);
    EXPECT_EQ(fast->prices[1].amount, 4);
    EXPECT_EQ(assets.FindAll<Settings>().size(), 2u);
    // The name exists but belongs to another type, and the lookup answers null rather than
    // returning the wrong object.
    EXPECT_EQ(assets.Find<Tank>("FastSettings"), nullptr);
    std::vector<std::string> enables;
    for (const std::string& s : ContentTrace()) {
        // The text "Settings.On" selects the asset hooks and leaves out entries such as
        // "Ship.OnEnable".
        if (s.find("Settings.On") != std::string::npos) enables.push_back(s);
    }
    EXPECT_EQ(enables, (std::vector<std::string>{"FastSettings.OnEnable", "SlowSettings.OnEnable"}));
}

TEST(AssetRegistry, DisablesInReverseOrderWhenTheWorldGoes) {
    RegisterContentTestTypes();
    LogCapture log;
    ContentTrace().clear();
    // Declared outside the block so that it outlives the world and can be read after the registry
    // is destroyed.
    Ref<Settings> kept;
    {
        World world;
        ContentReport report;
        ASSERT_TRUE(LoadContent(world, FixtureContentDir(), report));
        kept = world.GetSystem<AssetRegistry>()->Find<Settings>("FastSettings");
        ASSERT_TRUE(kept);
        // Drops the entries from loading, so that only those written while the world is destroyed
        // remain.
        ContentTrace().clear();
    }
    EXPECT_EQ(ContentTrace(), (std::vector<std::string>{"SlowSettings.OnDisable", "FastSettings.OnDisable"}));
    EXPECT_FALSE(kept) << "references to assets read empty once the registry is gone";
}

TEST(RegisterScenes, ABrokenSceneKeepsItsBuildIndexAndSaysSoWhenLoaded) {
    RegisterContentTestTypes();
    namespace fs = std::filesystem;
    fs::path root = fs::path(::testing::TempDir()) / "offshore_register_scenes" / "content";
    fs::remove_all(root.parent_path());
    fs::create_directories(root / "scenes");
    // The position in this list is the build index: Broken gets 0 and Fine gets 1. Dropping the
    // unreadable scene would shift Fine to 0 and change what every later index means.
    std::ofstream(root / "scenes/build.json") << R"({"scenes": ["Broken", "Fine"]})";
    std::ofstream(root / "scenes/Broken.json") << R"({"objects": [)";
    // This file is well-formed JSON with a string where an integer belongs, so it can be parsed
    // and its fault concerns one field.
    std::ofstream(root / "scenes/Fine.json") << R"({"objects": [{"name": "Buoy", "components": [{"type": "test.Tank",
        "fields": {"capacity": "many"}}]}]})";
    LogCapture log;
    World world;
    ContentReport report;
    EXPECT_FALSE(RegisterScenes(world, root, report));
    EXPECT_TRUE(report.Contains("content/scenes/Broken.json: malformed JSON"));
    EXPECT_EQ(world.SceneBuildIndex("Broken"), 0);
    EXPECT_EQ(world.SceneBuildIndex("Fine"), 1);

    // Loading still succeeds for the unreadable scene; the problem shows in the log and not in the
    // return value.
    EXPECT_TRUE(world.LoadSceneNow("Broken"));
    EXPECT_TRUE(log.Contains("content/scenes/Broken.json: the scene could not be read", LogLevel::Error));
    EXPECT_TRUE(world.LoadSceneNow("Fine"));
    EXPECT_TRUE(
        log.Contains("content/scenes/Fine.json: /objects/0/components/0/fields/capacity: expected a 32-bit integer",
                     LogLevel::Error));
    ASSERT_NE(world.Find("Buoy"), nullptr) << "the rest of a faulty scene still loads, with the fault logged";
    // The rejected value is not written, and the component is still there with capacity 0.
    EXPECT_EQ(world.Find("Buoy")->GetComponent<Tank>()->capacity, 0);
    fs::remove_all(root.parent_path());
}

TEST(AssetRegistry, RefusesATakenName) {
    LogCapture log;
    AssetRegistry assets;
    auto first = std::make_unique<Settings>();
    first->SetName("A");
    auto second = std::make_unique<Settings>();
    second->SetName("A");
    EXPECT_TRUE(assets.Add(std::move(first)));
    // Add takes ownership through the moved pointer and answers false for the second asset,
    // leaving the first one in place.
    EXPECT_FALSE(assets.Add(std::move(second)));
    EXPECT_TRUE(log.Contains("'A' is taken", LogLevel::Error));
    EXPECT_EQ(assets.count(), 1u);
}

}  // namespace
}  // namespace engine::test
