/*
 * Checks the two ways SpawnerCollectables shows money: an effect object that flies to the
 * warehouse, and a stack of cubes under a parent object. Both tests build a small world through
 * TestRun, set the component's public fields by hand and read the resulting transforms. The first
 * goes through AddMoney and a stub store, then advances time to follow the flight. The second
 * calls InstantiateCubic directly, so no store, amount or clock takes part.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/AssetRegistry.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "ocean/selling/IWarehouseStore.h"
#include "ocean/selling/SpawnerCollectables.h"
#include "tests/ocean/save/TestRun.h"

namespace ocean {
namespace {

using engine::Vector3;

// Stands in for a warehouse with room for 50 per call and keeps no running total: 80 gives a
// remainder of 30 and true, while 50 or less gives 0 and false.
class Store final : public engine::Component, public IWarehouseStore {
public:
    bool StoreData(ResourceType, float amount, float& remainder) override {
        remainder = amount > 50 ? amount - 50 : 0;
        return amount > 50;
    }
};

TEST(SpawnerCollectables, AHelpersProceedsJumpToTheWarehouseAndComeBackHidden) {
    test::TestRun run;
    engine::GameObject& building = run.world.CreateGameObject("Refinery");
    engine::GameObject& fxObject = run.world.CreateGameObject("FX", &building);
    fxObject.SetActive(false);
    auto& effect = building.AddComponent<SpawnerCollectables>();
    effect.FX = &fxObject.transform();
    effect.JumpPower = 2;
    engine::GameObject& warehouse = run.world.CreateGameObject("Warehouse");
    warehouse.transform().SetPosition({10, 0, 0});
    effect._wareHouse = &warehouse.AddComponent<Store>();
    // The store never writes -1, so finding 30 later proves that its remainder came back through
    // AddMoney.
    float remainder = -1;
    EXPECT_TRUE(effect.AddMoney(80, true, ResourceType::Gas, remainder));
    EXPECT_FLOAT_EQ(remainder, 30);
    EXPECT_TRUE(fxObject.activeSelf());
    run.world.RunFor(0.5, 0.02);
    // Half a second is the middle of the flight: x is halfway to the warehouse at 10, and y is at
    // the top of the arc, which equals JumpPower.
    EXPECT_NEAR(fxObject.transform().position().x, 5, 0.3);
    EXPECT_NEAR(fxObject.transform().position().y, 2, 0.1);
    run.world.RunFor(0.6, 0.02);
    EXPECT_FALSE(fxObject.activeSelf());
    EXPECT_EQ(fxObject.transform().localPosition(), Vector3::zero());
}

TEST(SpawnerCollectables, MoneyCubesFillRowsThenLayersUpToTheMost) {
    test::TestRun run;
    engine::RegisterPhysicsTypes();
    auto cube =
        std::make_unique<engine::Template>("Cube.json", nlohmann::json::parse(R"({"name": "Cube", "components": [
            {"type": "engine.BoxCollider", "fields": {"size": [1, 0.5, 2]}}]})"));
    cube->SetName("Cube");
    engine::Template& cubeTemplate = *cube;
    run.world.GetOrAddSystem<engine::AssetRegistry>().Add(std::move(cube));
    engine::GameObject& building = run.world.CreateGameObject("Refinery");
    engine::GameObject& stack = run.world.CreateGameObject("Stack", &building);
    // The building stays inactive while the fields are filled in, because size and y are worked
    // out from the template and ySpace once it is activated.
    building.SetActive(false);
    auto& effect = building.AddComponent<SpawnerCollectables>();
    effect.MoneyTemplate = &cubeTemplate;
    effect.cubeDimension = {2, 0, 4};  // two cubes along x, two along z
    effect.ySpace = 0.1f;
    effect.space = 0.05f;
    effect.MaxAmount = 2;
    effect.parent = &stack.transform();
    building.SetActive(true);
    EXPECT_EQ(effect.size, (Vector3{1, 0.5f, 2}));
    // One layer rises by the cube's height plus ySpace, 0.5 + 0.1.
    EXPECT_FLOAT_EQ(effect.y, 0.6f);
    // The grid holds 2 x 2 cubes in each of MaxAmount = 2 layers, so the last two of these ten
    // calls must add nothing.
    for (int i = 0; i < 10; ++i) effect.InstantiateCubic();
    ASSERT_EQ(effect.money.size(), 8u);
    // Cubes advance along x, then z, then up. The margin of 0.05 is added once and not between
    // cubes, so the second column is at 0.05 + 1 and the second row at 0.05 + 2.
    const std::vector<Vector3> expected = {{0.05f, 0, 0.05f},    {1.05f, 0, 0.05f},    {0.05f, 0, 2.05f},
                                           {1.05f, 0, 2.05f},    {0.05f, 0.6f, 0.05f}, {1.05f, 0.6f, 0.05f},
                                           {0.05f, 0.6f, 2.05f}, {1.05f, 0.6f, 2.05f}};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const Vector3 p = effect.money[i]->transform().localPosition();
        EXPECT_FLOAT_EQ(p.x, expected[i].x);
        EXPECT_FLOAT_EQ(p.y, expected[i].y);
        EXPECT_FLOAT_EQ(p.z, expected[i].z);
    }
    // The parent moves back by half of cubeDimension on x and z, which centres the grid on the
    // building.
    EXPECT_EQ(stack.transform().localPosition(), (Vector3{-1, 0, -2}));
    EXPECT_EQ(effect.stackNumber, 2);
}

}  // namespace
}  // namespace ocean
