/*
 * Checks what the player sees of the ship: tank segments and their fill, the drill's way down and
 * back, and the change of boat model on a ship upgrade. Most tests use the Boat fixture, which
 * builds a ship from JSON templates. They set a level variable, call the matching upgrade method
 * themselves, and then read the result from the current BoatMeshHandler. The animation tests also
 * advance the world's clock, with times chosen just before and after an expected end. The gauge
 * test needs no boat and builds its own object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/AssetRegistry.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderRegistration.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "ocean/ship/BoatMeshHandler.h"
#include "ocean/ship/DrainFromTracerAnimation.h"
#include "ocean/ship/ShipTankManager.h"
#include "ocean/ship/ShipTankTypeRegistration.h"
#include "ocean/ship/ShipUpgradeBehaviour.h"
#include "ocean/ship/TankFillAnimation.h"
#include "tests/ocean/oil/OilTestSupport.h"
#include "tests/ocean/save/TestRun.h"
#include "tests/support/TestLog.h"

namespace ocean {
namespace {

using engine::Vector3;

// Source for the segments added after the authored one. Its ring is named by a path from the
// segment's own root, while the authored segment in BoatJson gives a path from the boat's root, so
// the two cannot be copied over each other unchanged.
constexpr const char* SegmentJson = R"({
  "name": "Segment",
  "components": [{"type": "TankUpgradeVisual", "fields": {"height": "Ring", "basehight": 1, "hightOffset": 0.5}}],
  "children": [
    {"name": "Ring"},
    {"name": "Mesh", "components": [{"type": "engine.SkinnedMeshRenderer", "fields": {"materials": ["TankMat"]}}]}
  ]
})";

/// A boat model with one authored tank segment, two drill bones, a pump hose, two engine
/// looks and a tube; `restHeight` is the model's local height.
std::string BoatJson(float restHeight) {
    // The handler's fields name children by their path from the boat's root, so renaming or moving
    // a child means changing the field too. Materials and the tank template are named as assets
    // instead and have to be in the registry before the boat is made.
    return R"({
  "name": "Boat",
  "components": [{"type": "BoatMeshHandler", "fields": {
    "tanks": ["TankParent/Segment0/Mesh"], "tanksVisual": ["TankParent/Segment0"], "materialIndex": 0,
    "BoatSpinPosition": "Spin", "tankTemplate": "Segment", "tankParent": "TankParent", "tankSize": 1.5,
    "boatSpinOffset": 0.7, "dir": [0, 0, -2], "dirSpin": [0, 0, -1],
    "drillBone": ["Drill/Bone0", "Drill/Bone1"], "drillHose": ["Drill/Hose"], "pumpMaterialIndex": 0,
    "engines": ["Engine0", "Engine1"], "tubeMesh": "Tube", "tubeMaterials": ["TubeA", "TubeB"],
    "output": "Output", "OffsetInY": )" +
           std::to_string(restHeight) + R"(}}],
  "children": [
    {"name": "TankParent", "children": [{"name": "Segment0",
      "components": [{"type": "TankUpgradeVisual", "fields": {"height": "TankParent/Segment0/Ring", "basehight": 1, "hightOffset": 0.5}}],
      "children": [{"name": "Ring"},
        {"name": "Mesh", "components": [{"type": "engine.SkinnedMeshRenderer", "fields": {"materials": ["TankMat"]}}]}]}]},
    {"name": "Spin", "transform": {"position": [0, 0, -1]}},
    {"name": "Drill", "children": [{"name": "Bone0", "transform": {"position": [0.5, 0, 2]}}, {"name": "Bone1"},
      {"name": "Hose", "components": [{"type": "engine.SkinnedMeshRenderer", "fields": {"materials": ["Pump"]}}]}]},
    {"name": "Engine0"}, {"name": "Engine1", "active": false},
    {"name": "Tube", "components": [{"type": "engine.SkinnedMeshRenderer", "fields": {"materials": ["TubeA"]}}]},
    {"name": "Output"}
  ]
})";
}

/// The player ship with its upgrade behaviour, the boat models of two ship levels and the
/// level variables the upgrade store sets.
struct Boat {
    // The order matters: types are registered before JSON that names them is turned into
    // components, and materials and templates are in the registry before the first boat is built
    // from them.
    explicit Boat(test::TestRun& r) : run(r) {
        engine::RegisterRenderTypes();
        engine::RegisterPhysicsTypes();
        RegisterShipTankTypes();
        AddAsset<engine::Material>("TankMat");
        // The handler is expected to pick this intensity up from the material as its original pump
        // value, which the drill level test reads back.
        AddAsset<engine::Material>("Pump").SetFloat(BoatMeshHandler::PumpIntensity, 0.7f);
        AddAsset<engine::Material>("TubeA");
        AddAsset<engine::Material>("TubeB");
        AddTemplate("Segment", SegmentJson);
        AddTemplate("Boat0", BoatJson(0.25f));
        AddTemplate("Boat1", BoatJson(0.5f));

        engine::GameObject& ship = run.world.CreateGameObject("Ship");
        body = &ship.AddComponent<engine::Rigidbody>();
        // A kinematic body is not pulled down by gravity, so the world heights of the drill bone
        // depend on the animation alone.
        body->isKinematic = true;
        engine::GameObject& meshRoot = run.world.CreateGameObject("Mesh", &ship);
        upgrade = &ship.AddComponent<ShipUpgradeBehaviour>();
        // The ship level is the index into this list, so level 0 shows Boat0 and level 1 shows
        // Boat1.
        upgrade->ships = {Find("Boat0"), Find("Boat1")};
        upgrade->parent = &meshRoot.transform();
        upgrade->shipLevel = shipLevel.get();
        upgrade->tankLevel = tankLevel.get();
        upgrade->drillLevel = drillLevel.get();
        upgrade->offset = 0.4f;
        // Puts the first boat model under meshRoot. It needs the fields set above, and handler()
        // is of use only after it.
        upgrade->OnShipLevelUpgraded();
        drain = &ship.AddComponent<DrainFromTracerAnimation>();
        drain->mesh = &meshRoot.transform();
        drain->myBody = body;
        // The way down takes this many seconds, which the run times in the drain tests are built
        // around.
        drain->drillReachZoneSpeed.value = 2.0f;
        fx = &run.world.CreateGameObject("Satisfaction");
        // The height of 3 differs from that of the drill bone, so a test can tell that the effect
        // follows the bone in x and z but keeps its own y.
        fx->transform().SetPosition({0, 3, 0});
        fx->SetActive(false);
        drain->satisfactionFX = fx;
        run.world.Step(0.02);
    }
    // Gives ownership to the registry and returns a reference to the same object. The reference
    // stays good because moving the unique_ptr does not move the asset it points to.
    template <class T>
    T& AddAsset(const char* name) {
        auto asset = std::make_unique<T>();
        T& ref = *asset;
        asset->SetName(name);
        run.world.GetOrAddSystem<engine::AssetRegistry>().Add(std::move(asset));
        return ref;
    }
    // The file name gets the ".json" ending, but the asset name does not, and Find looks templates
    // up by the asset name.
    void AddTemplate(const char* name, const std::string& json) {
        auto t = std::make_unique<engine::Template>(std::string(name) + ".json", nlohmann::json::parse(json));
        t->SetName(name);
        run.world.GetOrAddSystem<engine::AssetRegistry>().Add(std::move(t));
    }
    engine::Template* Find(const char* name) {
        return run.world.GetSystem<engine::AssetRegistry>()->Find<engine::Template>(name);
    }
    // Fetched anew on every call, because a ship upgrade replaces the model and its handler with
    // it. A reference taken before an upgrade must not be used after it.
    BoatMeshHandler& handler() { return *upgrade->GetMeshHandler(); }
    // Heights are local to the parent of the ring, so they do not change when the segment or the
    // ship moves.
    std::vector<float> ringHeights() {
        std::vector<float> out;
        for (auto& v : handler().tanksVisual) out.push_back(v->height->localPosition().y);
        return out;
    }
    // This is a world height, unlike the ring heights. With the ship at height 0, it equals the
    // rest height given to BoatJson until the drill moves.
    float boneHeight() { return handler().drillBone.front()->position().y; }
    float pump() { return handler().pumpMaterials.front()->GetFloat(BoatMeshHandler::PumpActivation); }

    test::TestRun& run;
    // The fixture owns the level variables and passes their addresses to the upgrade behaviour.
    // Member initialisers run before the constructor body, so the pointers are already set when it
    // calls get().
    std::unique_ptr<engine::SharedVariable<int>> shipLevel = test::Variable<int>("shipLevel");
    std::unique_ptr<engine::SharedVariable<int>> tankLevel = test::Variable<int>("tankLevel");
    std::unique_ptr<engine::SharedVariable<int>> drillLevel = test::Variable<int>("drillLevel");
    // The world owns the objects behind these four pointers, so the fixture never deletes them.
    ShipUpgradeBehaviour* upgrade = nullptr;
    DrainFromTracerAnimation* drain = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::GameObject* fx = nullptr;
};

/// A ring's height for a level, as the segment template authors it.
float Ring(int level) { return 1.0f + 0.5f * static_cast<float>(level); }

// A segment covers three tank levels, so a level needs level / 3 segments, rounded up. Segments
// before the last one show their highest ring.
TEST(BoatMeshHandler, TankSegmentsFollowTheTankLevel) {
    struct Case {
        const char* name;
        int level;
        std::vector<float> segmentZ;
        std::vector<float> rings;
        float spinZ;
    };
    // At level 5, three levels fill the first segment to Ring(2) = 2, and the other two put the
    // second at Ring(1) = 1.5. With a single segment the spin position keeps its authored -1. With
    // more, it is set to 0.7 for each extra segment, counted from zero and not from -1: two extra
    // segments at level 7 give -1.4.
    const Case cases[] = {
        {"level 1: the first segment at its lowest ring", 1, {0}, {Ring(0)}, -1},
        {"level 3: one full segment", 3, {0}, {Ring(2)}, -1},
        {"level 4: a second segment starts", 4, {0, -1.5f}, {Ring(2), Ring(0)}, -0.7f},
        {"level 5", 5, {0, -1.5f}, {Ring(2), Ring(1)}, -0.7f},
        {"level 7: three segments", 7, {0, -1.5f, -3}, {Ring(2), Ring(2), Ring(0)}, -1.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::test::LogCapture log;
        test::TestRun run;
        // A new world and boat for each case keeps segments of an earlier level from carrying
        // over.
        Boat boat(run);
        boat.tankLevel->SetValue(c.level);
        boat.upgrade->OnTankUpgraded();
        BoatMeshHandler& h = boat.handler();
        // The loop below indexes by the expected count, so a wrong number of segments has to end
        // the test here.
        ASSERT_EQ(h.tanks.size(), c.segmentZ.size());
        for (size_t i = 0; i < c.segmentZ.size(); ++i) {
            // Segments are tankSize = 1.5 apart although dir has a length of 2, so dir gives the
            // direction and not the distance.
            EXPECT_FLOAT_EQ(h.tanksVisual[i]->transform().localPosition().z, c.segmentZ[i]);
        }
        EXPECT_EQ(boat.ringHeights(), c.rings);
        EXPECT_EQ(h.TanksMaterials.size(), c.segmentZ.size());
        EXPECT_FLOAT_EQ(h.BoatSpinPosition->localPosition().z, c.spinZ);
        // The ship shifts by offset = 0.4 for every segment, the first included, so one segment
        // already gives 0.4 and three give 1.2.
        EXPECT_FLOAT_EQ(boat.upgrade->transform().localPosition().z, 0.4f * static_cast<float>(c.segmentZ.size()));
        EXPECT_TRUE(log.errors().empty());
    }
}

// Going down from three segments to level 0 must remove the added ones but never the authored one.
TEST(BoatMeshHandler, LevelZeroLeavesTheFirstSegmentAndTheSpinPositionAtItsStart) {
    test::TestRun run;
    Boat boat(run);
    boat.tankLevel->SetValue(7);
    boat.upgrade->OnTankUpgraded();
    boat.tankLevel->SetValue(0);
    boat.upgrade->OnTankUpgraded();
    // Gives the removed segment objects a frame to leave the hierarchy before the children are
    // counted.
    run.world.Step(0.02);
    BoatMeshHandler& h = boat.handler();
    EXPECT_EQ(h.tanks.size(), 1u);
    EXPECT_EQ(h.tanksVisual.size(), 1u);
    EXPECT_EQ(h.TanksMaterials.size(), 1u);
    EXPECT_EQ(h.tankParent->transform().childCount(), 1u);
    // Level 7 had moved this to -1.4. Returning to -1 means the handler remembers the authored
    // position and does not compute 0.7 times zero.
    EXPECT_FLOAT_EQ(h.BoatSpinPosition->localPosition().z, -1);
}

// The drill level is used as an index: level 1 selects the second engine and the second tube
// material, and the first engine, active in the template, is hidden.
TEST(BoatMeshHandler, TheDrillLevelShowsItsEngineAndTube) {
    test::TestRun run;
    Boat boat(run);
    boat.drillLevel->SetValue(1);
    boat.upgrade->OnDrillUpgraded();
    BoatMeshHandler& h = boat.handler();
    EXPECT_FALSE(h.engines[0]->activeSelf());
    EXPECT_TRUE(h.engines[1]->activeSelf());
    EXPECT_EQ(h.tubeMesh->sharedMaterial(), boat.run.world.GetSystem<engine::AssetRegistry>()->Find("TubeB"));
    EXPECT_FLOAT_EQ(h.originalPumpAnimationData.pumpIntensity, 0.7f);
}

// The share held is multiplied by the number of segments and handed out from the first onwards:
// 150 of 300 over three segments is 1.5, which shows as 1, 0.5 and 0.
TEST(TankFillAnimation, SegmentsFillOneAfterAnother) {
    struct Case {
        const char* name;
        float capacity, oil;
        std::vector<float> shown;
    };
    const Case cases[] = {
        {"half of three segments", 300, 150, {1, 0.5f, 0}},
        {"full", 300, 300, {1, 1, 1}},
        {"a capacity of 0 shows empty segments", 0, 50, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestRun run;
        Boat boat(run);
        boat.tankLevel->SetValue(7);
        boat.upgrade->OnTankUpgraded();
        auto& fill = boat.upgrade->gameObject().AddComponent<TankFillAnimation>();
        // Mesh is the parent the boat model hangs under, not the model itself, so it stays the
        // same object when a ship upgrade swaps the model.
        fill.Mesh = boat.upgrade->parent;
        fill.tankCapacity.value = c.capacity;
        fill.currentOilAmount.value = c.oil;
        fill.refId = "_Fill";
        run.world.Step(0.02);
        std::vector<float> shown;
        // Each segment has its own entry in TanksMaterials, which is what lets them show different
        // levels at once.
        for (auto& m : boat.handler().TanksMaterials) shown.push_back(m->GetFloat("_Fill"));
        EXPECT_EQ(shown, c.shown);
    }
}

// A shader gets the share mapped onto the range from tankMaterialMin to tankMaterialMax, while an
// image gets the share itself.
TEST(TankVisualManager, ShowsTheShareHeldOnAnImageOrAShader) {
    struct Case {
        const char* name;
        bool useMesh, invert;
        float capacity, oil, expected;
    };
    // A quarter tank gives 0.2 + 0.25 * (0.8 - 0.2) = 0.35, and an empty one gives the minimum,
    // 0.2. The image ignores that range: 50 of 200 is simply 0.25.
    const Case cases[] = {
        {"inverted half tank", true, true, 100, 50, 0.5f},
        {"quarter tank", true, false, 100, 25, 0.35f},
        {"a capacity of 0 reads as empty", true, false, 0, 10, 0.2f},
        {"image fill", false, false, 200, 50, 0.25f},
        {"image fill with a capacity of 0", false, false, 0, 50, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestRun run;
        engine::RegisterRenderTypes();
        engine::Material shared;
        engine::GameObject& gauge = run.world.CreateGameObject("Gauge");
        // The object carries both a renderer and an image in every case, so UseMesh alone decides
        // which one is driven.
        auto& renderer = gauge.AddComponent<engine::MeshRenderer>();
        renderer.SetSharedMaterial(&shared);
        auto& image = gauge.AddComponent<engine::Image>();
        auto& view = gauge.AddComponent<TankVisualManager>();
        view.UseMesh = c.useMesh;
        view.Invert = c.invert;
        view.meshRenderer = &renderer;
        view.fillTankImage = &image;
        view.tankMaterialMin = 0.2f;
        view.tankMaterialMax = 0.8f;
        view.refId = "_Level";
        view.tankCapacity.value = c.capacity;
        view.currentOilAmount.value = c.oil;
        run.world.Step(0.02);
        const float shown = c.useMesh ? renderer.material()->GetFloat("_Level") : image.fillAmount;
        // The comparison below would fail on NaN as well; this line makes a division by a zero
        // capacity easy to recognise in the output.
        EXPECT_FALSE(std::isnan(shown));
        EXPECT_FLOAT_EQ(shown, c.expected);
    }
}

TEST(DrainFromTracerAnimation, TheCallbackRunsWhenTheDrillReachesTheWater) {
    test::TestRun run;
    Boat boat(run);
    const float rest = boat.boneHeight();
    EXPECT_FLOAT_EQ(rest, 0.25f);
    float turned = 0;
    // Takes the place of the drill's rotation. The drain animation finds it by its id, so it has
    // to exist, paused, before the drill starts, and it must stay at 0 until the drill is down.
    engine::Tween::Value(0, 360, 1, [&](float v) { turned = v; })
        .SetId(DrainFromTracerAnimation::DrillRotationId)
        .Pause();
    int called = 0;
    boat.drain->StartDrainAnimation([&] { ++called; });
    // The drill needs 2 seconds, so at 1.9 nothing may have fired, and 0.2 seconds later
    // everything has.
    run.world.RunFor(1.9, 0.02);
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(boat.fx->activeSelf());
    EXPECT_EQ(turned, 0);
    run.world.RunFor(0.2, 0.02);
    EXPECT_EQ(called, 1);
    EXPECT_FLOAT_EQ(boat.boneHeight(), DrainFromTracerAnimation::DrillDownHeight);
    EXPECT_FLOAT_EQ(boat.pump(), 1);
    EXPECT_TRUE(boat.fx->activeSelf());
    // The effect is moved above the drill bone but keeps the height of 3 it was given in the
    // fixture.
    const Vector3 over = boat.fx->transform().position();
    const Vector3 bone = boat.handler().drillBone.front()->position();
    EXPECT_FLOAT_EQ(over.x, bone.x);
    EXPECT_FLOAT_EQ(over.y, 3);
    EXPECT_FLOAT_EQ(over.z, bone.z);
    // One more step gives the resumed rotation time to report a value above 0.
    run.world.Step(0.1);
    EXPECT_GT(turned, 0);
}

TEST(DrainFromTracerAnimation, StoppingOnTheWayDownReturnsTheDrillWithoutTheEffect) {
    test::TestRun run;
    Boat boat(run);
    boat.drain->drillReachZoneSpeed.value = 4.0f;  // the way down outlasts the way back up
    int called = 0;
    boat.drain->StartDrainAnimation([&] { ++called; });
    run.world.RunFor(1.0, 0.02);
    boat.drain->StopDrill();
    // Stopped after 1 second of a 4 second descent, the drill is back at its rest height within
    // another second.
    run.world.RunFor(1.0, 0.02);
    EXPECT_FLOAT_EQ(boat.boneHeight(), 0.25f);
    // The total reaches 5.5 seconds, beyond the 4 at which the descent would have ended. A descent
    // still running would move the bone or fire the callback by then.
    run.world.RunFor(3.5, 0.02);
    EXPECT_FLOAT_EQ(boat.boneHeight(), 0.25f);
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(boat.fx->activeSelf());
    EXPECT_FLOAT_EQ(boat.pump(), 0);
    // The comparison is exact: with the drill up, rotation about x and z is frozen, while position
    // and turning about y are free.
    EXPECT_EQ(boat.body->constraints,
              engine::RigidbodyConstraints::FreezeRotationX | engine::RigidbodyConstraints::FreezeRotationZ);
}

// OnDrillUpgraded is never called here, so the second engine can show on the new model only if
// OnShipLevelUpgraded applies the current levels itself.
TEST(ShipUpgradeBehaviour, ANewModelTakesTheShipsLevelsAndTheDrillRestsAtItsHeight) {
    test::TestRun run;
    Boat boat(run);
    boat.tankLevel->SetValue(4);
    boat.drillLevel->SetValue(1);
    boat.upgrade->OnTankUpgraded();
    boat.drain->StartDrainAnimation([] {});
    // Runs past the 2 second descent, so the model is replaced while the drill is down.
    run.world.RunFor(2.1, 0.02);
    boat.shipLevel->SetValue(1);
    boat.upgrade->OnShipLevelUpgraded();
    run.world.Step(0.02);
    BoatMeshHandler& h = boat.handler();
    EXPECT_EQ(h.tanks.size(), 2u);
    EXPECT_TRUE(h.engines[1]->activeSelf());
    // Two segments give 2 * 0.4. The old model had the same two, so the shift is set anew and not
    // added to the earlier one, which would give 1.6.
    EXPECT_FLOAT_EQ(boat.upgrade->transform().localPosition().z, 0.8f);
    boat.drain->StopDrill();
    run.world.RunFor(1.1, 0.02);
    // 0.5 is the rest height of Boat1. Ending at 0.25 would mean the drill went back to the height
    // remembered from the old model.
    EXPECT_FLOAT_EQ(boat.boneHeight(), 0.5f);
    // The old model has to be gone, not just hidden beside the new one.
    EXPECT_EQ(boat.upgrade->parent->childCount(), 1u);
}

}  // namespace
}  // namespace ocean
