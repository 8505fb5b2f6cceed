/*
 * Runs the radar from a helper's request to the icon on the panel. A helper raises its object on
 * the show or hide channel, and the fixture's subscriptions pass it to RadarManager, which builds
 * a RadarFollow node from the template or removes it. The node then places its icon each frame
 * from the offset between ship and target. Area changes go through EnterZone, which decides which
 * existing nodes are active. Helpers are configured before the first step, because that is when
 * they ask to be shown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/content/AssetRegistry.h"
#include "engine/content/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/events/EventChannel.h"
#include "engine/events/SharedVariable.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUiTypes.h"
#include "engine/ui/SpriteCatalog.h"
#include "engine/ui/Text.h"
#include "ocean/effects/AreaLookup.h"
#include "ocean/effects/EffectsTypeRegistration.h"
#include "ocean/effects/RadarFollow.h"
#include "ocean/effects/RadarHelper.h"
#include "ocean/effects/RadarManager.h"
#include "tests/support/TestLog.h"

namespace ocean {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

using ObjectChannel = engine::EventChannel<Ref<GameObject>>;

// Areas are 100 units wide along x, from x = 0.
int ZoneOf(Vector3 p) { return p.x < 0 ? 0 : static_cast<int>(p.x / 100.0f); }

class RadarTest : public ::testing::Test {
protected:
    RadarTest() {
        // The type names in the template's JSON are looked up among the registered types, so
        // registration comes before the template is used.
        RegisterEffectsTypes();
        engine::RegisterUiTypes();
        world.GetOrAddSystem<engine::AssetRegistry>();
        world.GetOrAddSystem<AreaLookup>().zoneOf = ZoneOf;
        // The offset of 100 is the radius of the rim, and the distance scale of 1 maps one world
        // unit to one radar unit. The icon field names the child object that carries the image.
        node = std::make_unique<engine::Template>("RadarNode.json", nlohmann::json::parse(R"({
            "name": "RadarNode",
            "components": [{"type": "ocean.RadarFollow",
                            "fields": {"offset": 100, "distanceScale": {"usage": 0, "value": 1}, "icon": "Icon"}}],
            "children": [{"name": "Icon", "components": [{"type": "engine.Image"}]}]})"));
        show.replayBufferSize = 0;
        hide.replayBufferSize = 0;
        // The ship's area is this variable, not its position: it starts in area 1, so pins at x =
        // 150 show and one at 250 does not.
        zone.SetValue(1);

        ship = &world.CreateGameObject("Ship");
        auto& panel = world.CreateGameObject("Radar");
        cone = &world.CreateGameObject("Cone", &panel);
        nodes = &world.CreateGameObject("Nodes", &panel);
        radar = &panel.AddComponent<RadarManager>();
        radar->playerCone = &cone->transform();
        radar->playerTarget = &ship->transform();
        radar->nodeTemplate = node.get();
        radar->nodeParent = &nodes->transform();
        radar->currentZone = &zone;
        // These lambdas are the radar's only link to the channels; without them a request would
        // reach nobody.
        showSubscription = engine::Subscribe(show, radar, [this](const Ref<GameObject>& o) { radar->ShowNode(o); });
        hideSubscription = engine::Subscribe(hide, radar, [this](const Ref<GameObject>& o) { radar->HideNode(o); });
    }

    template <class T = RadarHelper>
    T& Helper(const char* name, Vector3 at) {
        // The fields are set after AddComponent but before any step, so the helper's first frame
        // already sees its channels and icon.
        auto& object = world.CreateGameObject(name);
        object.transform().SetPosition(at);
        T& helper = object.AddComponent<T>();
        helper.showRadar = &show;
        helper.hideRadar = &hide;
        helper.currentIcon = std::string(name) + "Icon";
        return helper;
    }

    RadarFollow* NodeOf(const RadarHelper& helper) const {
        for (const auto& n : radar->radarNodes) {
            // An entry can be empty, since a node may destroy itself while it is still listed. The
            // helper is matched by address, and null means it has no node.
            if (n && n->context.Get() == &helper) return n.Get();
        }
        return nullptr;
    }

    void EnterZone(int z) {
        // The variable changes first, so that whatever OnEnterZone reads from it is already the
        // new area.
        zone.SetValue(z);
        radar->OnEnterZone(z);
    }

    engine::World world;
    std::unique_ptr<engine::Template> node;
    ObjectChannel show, hide;
    engine::SharedVariable<int> zone;
    GameObject* ship = nullptr;
    GameObject* cone = nullptr;
    GameObject* nodes = nullptr;
    RadarManager* radar = nullptr;
    // Declared last and so destroyed first, while the channels they are attached to still exist.
    engine::Subscription showSubscription, hideSubscription;
};

TEST_F(RadarTest, APinInAnotherAreaHasAHiddenNodeUntilTheShipEntersThatArea) {
    RadarHelper& platform = Helper("Platform", {250, 0, 0});
    world.Step(0.02);
    RadarFollow* n = NodeOf(platform);
    ASSERT_NE(n, nullptr) << "the helper asked to be shown before its first frame";
    // With no pin position set, the helper takes its own object.
    EXPECT_EQ(platform.pinPosition.Get(), &platform.gameObject());
    // x = 250 lies in area 2 and the ship is in area 1: the node is built at once but stays
    // inactive.
    EXPECT_FALSE(n->gameObject().activeSelf());
    EXPECT_EQ(n->gameObject().parent(), nodes);
    EXPECT_EQ(n->icon->sprite, "PlatformIcon");

    EnterZone(2);
    EXPECT_TRUE(n->gameObject().activeSelf());
    EXPECT_TRUE(n->allowFollow);
    EnterZone(1);
    EXPECT_FALSE(n->gameObject().activeSelf());
}

TEST_F(RadarTest, AHelperOfEveryAreaShowsOnRequestAndHidesAtTheNextAreaChange) {
    RadarHelper& port = Helper("Port", {950, 0, 0});
    port.allZones = true;
    world.Step(0.02);
    RadarFollow* n = NodeOf(port);
    ASSERT_NE(n, nullptr);
    // By position it would be area 9; -1 marks a helper that belongs to no single area.
    EXPECT_EQ(port.associatedZone(), -1);
    EXPECT_TRUE(n->gameObject().activeSelf());

    EnterZone(3);
    // No area equals -1, so an area change hides the node, and a new request is needed to bring it
    // back.
    EXPECT_FALSE(n->gameObject().activeSelf());
    port.RequestShowRadar();
    EXPECT_TRUE(n->gameObject().activeSelf());
    EXPECT_EQ(radar->radarNodes.size(), 1u) << "a helper has at most one node";
}

TEST_F(RadarTest, IconsSitByDirectionAndDistanceAndOnTheRimBeyondRange) {
    struct Case {
        const char* name;
        Vector3 shipAt, target;
        engine::Vector2 icon;
    };
    // World x and z become radar x and y. An offset of (30, 40) is 50 long and stays as it is;
    // (-300, -400) is 500 long and is scaled to the rim of 100, giving (-60, -80). On the ship the
    // offset has no direction, so the icon must sit at the centre without dividing by zero.
    const Case cases[] = {
        {"300 east on a radius of 100", {100, 0, 0}, {400, 0, 0}, {100, 0}},
        {"inside the range", {110, 0, 10}, {140, 0, 50}, {30, 40}},
        {"far south-west", {150, 0, 0}, {-150, 0, -400}, {-60, -80}},
        {"on the ship", {120, 0, 20}, {120, 0, 20}, {0, 0}},
    };
    RadarHelper& buoy = Helper("Buoy", {0, 0, 0});
    // Keeps the node active although the targets below lie in different areas.
    buoy.allZones = true;
    world.Step(0.02);
    RadarFollow* n = NodeOf(buoy);
    ASSERT_NE(n, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ship->transform().SetPosition(c.shipAt);
        buoy.transform().SetPosition(c.target);
        world.Step(0.02);
        const Vector3 p = n->transform().localPosition();
        EXPECT_NEAR(p.x, c.icon.x, 1e-3f);
        EXPECT_NEAR(p.y, c.icon.y, 1e-3f);
        EXPECT_FLOAT_EQ(p.z, 0.0f);
    }
}

TEST_F(RadarTest, ANodeWhoseTargetIsGoneRemovesItselfAndLeavesTheList) {
    RadarHelper& slick = Helper("Slick", {150, 0, 0});
    // A second pin in the same area, to show that only the dead node leaves the list.
    RadarHelper& other = Helper("Other", {160, 0, 0});
    world.Step(0.02);
    RadarFollow* n = NodeOf(slick);
    ASSERT_NE(n, nullptr);
    // The reference turns empty when the object is destroyed, while the plain pointer n must not
    // be used after that.
    Ref<GameObject> nodeObject(&n->gameObject());
    ASSERT_TRUE(n->gameObject().activeSelf());

    world.Destroy(slick.gameObject());
    // Two frames: the target has to be gone before its node can notice and destroy itself.
    world.Step(0.02);
    world.Step(0.02);
    EXPECT_FALSE(nodeObject) << "the node destroyed itself";

    // The next area change must not use the destroyed node.
    EnterZone(2);
    EnterZone(1);
    ASSERT_EQ(radar->radarNodes.size(), 1u);
    EXPECT_EQ(radar->radarNodes[0]->context.Get(), &other);
    EXPECT_TRUE(radar->radarNodes[0]->gameObject().activeSelf());
}

TEST_F(RadarTest, HideRemovesAndDestroysTheNode) {
    RadarHelper& warehouse = Helper("Warehouse", {150, 0, 0});
    world.Step(0.02);
    // Taken before the hide, because NodeOf finds nothing once the node has left the list.
    Ref<GameObject> nodeObject(&NodeOf(warehouse)->gameObject());
    warehouse.RequestHideRadar();
    // The entry is gone at once, while the object itself is checked only after the next step.
    EXPECT_TRUE(radar->radarNodes.empty());
    world.Step(0.02);
    EXPECT_FALSE(nodeObject);
    // Hiding a helper that has no node changes nothing.
    warehouse.RequestHideRadar();
    EXPECT_TRUE(radar->radarNodes.empty());
}

TEST_F(RadarTest, APoppingPinScalesTo1_2OverHalfASecondAndBack) {
    RadarHelper& chest = Helper("Chest", {150, 0, 0});
    chest.isPopping = true;
    chest.poppingTime = 2;
    world.Step(0.02);
    RadarFollow* n = NodeOf(chest);
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(chest.isPoppingAlreadyPlayed);
    // Halfway up, so the scale lies between 1 and 1.2. The next two runs end at 0.51 s near the
    // peak and at 1.06 s after the way back.
    world.RunFor(0.25, 0.01);
    EXPECT_GT(n->transform().localScale().x, 1.05f);
    EXPECT_LT(n->transform().localScale().x, 1.2f);
    world.RunFor(0.26, 0.01);
    EXPECT_NEAR(n->transform().localScale().x, 1.2f, 0.01f);
    world.RunFor(0.55, 0.01);
    EXPECT_NEAR(n->transform().localScale().x, 1.0f, 1e-4f);

    EnterZone(4);
    chest.RequestShowRadar();
    EXPECT_FALSE(chest.isPoppingAlreadyPlayed) << "out of its area the pop waits";
    EnterZone(1);
    // Nobody asks again after the return to area 1: activating the node is enough to start the
    // waiting pop.
    world.RunFor(0.5, 0.01);
    EXPECT_NEAR(n->transform().localScale().x, 1.2f, 0.01f) << "showing again pops";
}

TEST_F(RadarTest, IconsTakeTheirNativeSizeAndTheHelpersScale) {
    engine::SpriteCatalog::Global().SetSize("OilIcon", {40, 20});
    auto& oil = Helper<OilTracerRadarHelper>("Oil", {150, 0, 0});
    // Set before the first step, or the helper would request a node in its first frame.
    oil.HideOnStart = true;
    oil.oilTracer = "OilIcon";
    oil.oilSizePercentage = 0.5f;
    oil.buildPlatform = "BuildIcon";
    oil.buildSizePercentage = 2.0f;
    world.Step(0.02);
    EXPECT_EQ(NodeOf(oil), nullptr) << "hidden on start asks for nothing";

    oil.pinPosition = &oil.gameObject();
    oil.ShowOilTracer();
    RadarFollow* n = NodeOf(oil);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->icon->sprite, "OilIcon");
    auto& rect = engine::RectTransform::Of(n->icon->gameObject());
    // The rect keeps the sprite's own 40 by 20, and the percentage goes into the scale: 0.5 draws
    // it at 20 by 10.
    EXPECT_EQ(rect.sizeDelta, (engine::Vector2{40, 20}));
    EXPECT_FLOAT_EQ(rect.transform().localScale().x, 0.5f);
    oil.ShowBuildPlatform();
    // The icon changes on the node that is already there, so n stays valid.
    EXPECT_EQ(n->icon->sprite, "BuildIcon");
    EXPECT_FLOAT_EQ(rect.transform().localScale().x, 2.0f);
    // The catalog is global, so its entry would otherwise carry over into later tests.
    engine::SpriteCatalog::Global().Clear();
}

TEST_F(RadarTest, PinsAtTheTopDrawLastAndTheConeTurnsWithTheShip) {
    RadarHelper& top = Helper("Top", {150, 0, 0});
    top.setAtTop = true;
    Helper("Below", {160, 0, 0});
    world.Step(0.02);
    // Top was created first and sits at index 0 with Below after it at 1. Its next request moves
    // it to the end, where it is drawn over its siblings.
    EXPECT_EQ(NodeOf(top)->transform().GetSiblingIndex(), 0);
    top.RequestShowRadar();
    EXPECT_EQ(NodeOf(top)->transform().GetSiblingIndex(), 1);

    ship->transform().SetEulerAngles({0, 30, 0});
    world.Step(0.02);
    // The cone turns about z against the ship's heading: 30 degrees becomes -30, read back as 330.
    EXPECT_NEAR(cone->transform().eulerAngles().z, 330.0f, 1e-3f);
}

TEST_F(RadarTest, APlatformPinShowsItsFullAndFillIcons) {
    auto& platform = Helper<PlatformRadar>("Platform", {150, 0, 0});
    platform.radarFull = "Full";
    platform.radarFill = "Fill";
    // The node has to exist first, since the two calls below change the icon on it.
    world.Step(0.02);
    platform.ShowRadarFull();
    EXPECT_EQ(NodeOf(platform)->icon->sprite, "Full");
    platform.ShowRadarFill();
    EXPECT_EQ(NodeOf(platform)->icon->sprite, "Fill");
}

TEST_F(RadarTest, ThePortPinPointsAtTheShipsAreaAndTitlesIt) {
    std::vector<GameObject*> pins;
    for (int i = 0; i < 4; ++i) {
        pins.push_back(&world.CreateGameObject("AreaPin"));
        // The pins stand at 50, 150, 250 and 350, the middle of areas 0 to 3.
        pins.back()->transform().SetPosition({i * 100.0f + 50, 0, 0});
    }
    // The lambda copies the list, so the pins are created first. An area outside 0 to 3 gives an
    // empty reference.
    world.GetSystem<AreaLookup>()->radarPositionOf = [pins](int z) {
        return z >= 0 && z < static_cast<int>(pins.size()) ? Ref<GameObject>(pins[z]) : Ref<GameObject>();
    };
    engine::SharedVariable<int> playerZone, toUnlock;
    auto& titleObject = world.CreateGameObject("Title");
    auto& title = titleObject.AddComponent<engine::Text>();
    auto& goal = world.CreateGameObject("Goal");
    auto& port = Helper<PortRadarHelper>("Port", {0, 0, 0});
    port.HideOnStart = true;
    port.allZones = true;
    port.currentPlayerZone = &playerZone;
    port.currentAreaToUnlock = &toUnlock;
    port.zoneTitle = &title;
    port.zoneTarget = &goal;

    struct Case {
        const char* name;
        int zone, toUnlock;
        const char* title;
        bool goalShown;
    };
    // The goal shows when the ship's area is the one to unlock, except in area 0, where both
    // values are 0 and it stays hidden. Area 0 also has its own title instead of a number.
    const Case cases[] = {
        {"the tutorial area", 0, 0, "Tutorial Area", false},
        {"an area being unlocked", 2, 2, "Area 2", true},
        {"an area already open", 1, 2, "Area 1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        playerZone.SetValue(c.zone);
        toUnlock.SetValue(c.toUnlock);
        // Called by hand after both variables are set, because it reads them to choose the title
        // and the goal.
        port.OnZoneChanged();
        EXPECT_EQ(title.text, c.title);
        EXPECT_EQ(goal.activeSelf(), c.goalShown);
        EXPECT_EQ(port.pinPosition.Get(), pins[c.zone]);
        ASSERT_NE(NodeOf(port), nullptr);
        // No frame has run since the change, so the call itself points the node at the new pin.
        // From the second case on this is the node of the case before.
        EXPECT_EQ(NodeOf(port)->followTarget.Get(), &pins[c.zone]->transform());
    }
}

TEST_F(RadarTest, AShowRequestFromAnObjectWithoutAHelperIsRefused) {
    engine::test::LogCapture log;
    auto& stray = world.CreateGameObject("Stray");
    // The channel calls ShowNode directly, so the refusal can be checked without a step.
    show.Raise(Ref<GameObject>(&stray));
    EXPECT_TRUE(radar->radarNodes.empty());
    EXPECT_EQ(log.Count("without a radar helper", engine::LogLevel::Warning), 1);
}

}  // namespace
}  // namespace ocean
