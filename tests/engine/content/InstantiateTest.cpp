/*
 * Checks what Instantiate produces from a live object, a component or a template, working on the
 * loaded "Main" scene. The recurring question is where references lead: those that point inside
 * the copied tree must lead into the copy, while those that point outside it keep their target.
 * The other concern is timing, which the tests read from the trace that the test components write
 * as their hooks run. The setup loads the scene, steps it once and empties the trace, so what a
 * test reads there comes from its own calls.
 */
#include <gtest/gtest.h>

#include "engine/content/AssetRegistry.h"
#include "engine/content/Content.h"
#include "engine/content/Instantiate.h"
#include "engine/content/JsonDump.h"
#include "engine/content/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "tests/engine/content/ContentTestTypes.h"
#include "tests/support/TestLog.h"

namespace engine::test {
namespace {

class InstantiateTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterContentTestTypes();
        ContentTrace().clear();
        ContentReport report;
        ASSERT_TRUE(LoadContent(world, FixtureContentDir(), report));
        ASSERT_TRUE(world.LoadSceneNow("Main"));
        // One frame lets the scene's own pending Start calls run now; otherwise they would mix
        // with the entries of a copy that a test steps later.
        world.Step(0.02);
        ContentTrace().clear();
    }

    // Dereferences the lookup without a check, so it may be used only on objects that carry a
    // Tank.
    static Tank& TankOf(GameObject& go) { return *go.GetComponent<Tank>(); }

    LogCapture log;
    World world;
};

TEST_F(InstantiateTest, CopyRemapsInnerReferencesAndKeepsOuterOnes) {
    GameObject& ship = *world.Find("Ship");
    GameObject& buoy = *world.Find("Buoy 1");
    GameObject* copy = Instantiate(buoy);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, &buoy);
    Tank& tank = TankOf(*copy);
    GameObject* light = copy->FindChild("Light");
    ASSERT_NE(light, nullptr);

    EXPECT_EQ(tank.owner.Get(), copy) << "inner object reference points to the copy";
    EXPECT_EQ(TankOf(*light).partner.Get(), &tank) << "inner component reference points to the copy";
    ASSERT_EQ(tank.onFull.bindings.size(), 1u);
    EXPECT_EQ(tank.onFull.bindings[0].target.Get(), &tank) << "action targets inside are remapped";
    EXPECT_EQ(tank.partner.Get(), &TankOf(ship)) << "outer reference keeps its target";
    EXPECT_EQ(tank.settings.Get(), TankOf(buoy).settings.Get()) << "asset references are kept";
    // 50 is the value of this scene instance, while the template itself says 10, so the copy is
    // taken from the live object and not rebuilt from its template.
    EXPECT_EQ(tank.capacity, 50);
    EXPECT_EQ(TankOf(*light).label, "lamp");
    EXPECT_EQ(copy->transform().localPosition(), buoy.transform().localPosition());

    nlohmann::json original = DumpObject(buoy);
    nlohmann::json copied = DumpObject(*copy);
    // These fields refer to places inside the tree and were compared by address above, so they are
    // dropped from both dumps. The root's partner stays in the comparison because it points
    // outside and must match.
    original["components"][0]["fields"].erase("owner");
    copied["components"][0]["fields"].erase("owner");
    original["components"][0]["fields"].erase("onFull");
    copied["components"][0]["fields"].erase("onFull");
    original["children"][0]["components"][0]["fields"].erase("partner");
    copied["children"][0]["components"][0]["fields"].erase("partner");
    EXPECT_EQ(original, copied) << "every other field is the same";
}

TEST_F(InstantiateTest, CopyRemapsReferencesInListsAndKeepsFlags) {
    GameObject& ship = *world.Find("Ship");
    GameObject& hull = *ship.FindChild("Hull");
    GameObject* copy = Instantiate(ship);
    ASSERT_NE(copy, nullptr);
    GameObject* hullCopy = copy->FindChild("Hull");
    ASSERT_NE(hullCopy, nullptr);
    Tank& tank = TankOf(*copy);
    // The list mixes both kinds of reference: the first entry points to the ship's own hull and is
    // remapped, the second points to another root and is kept.
    ASSERT_EQ(tank.others.size(), 2u);
    EXPECT_EQ(tank.others[0].Get(), &TankOf(*hullCopy));
    EXPECT_EQ(tank.others[1].Get(), &TankOf(*world.Find("Buoy 1")));
    EXPECT_EQ(tank.owner.Get(), hullCopy);
    EXPECT_FALSE(hullCopy->activeSelf());
    EXPECT_FALSE(TankOf(*hullCopy).enabled());
    EXPECT_EQ(copy->tag(), "Player");
    EXPECT_EQ(copy->layer(), 3);
    // Remapping must write to the copy alone, so the original hull still has to point to the
    // original ship.
    EXPECT_EQ(TankOf(hull).partner.Get(), &TankOf(ship));
    EXPECT_EQ(TankOf(*hullCopy).partner.Get(), &tank);
}

TEST_F(InstantiateTest, AwakeAndOnEnableRunInsideTheCallStartNextFrame) {
    GameObject& parent = world.CreateGameObject("Parent");
    GameObject* copy = Instantiate(*world.Find("Buoy 1"), &parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), &parent);
    // Each object gets Awake and then OnEnable before its child gets either. The new parent has no
    // component that could add entries.
    EXPECT_EQ(ContentTrace(),
              (std::vector<std::string>{"Buoy 1.Awake", "Buoy 1.OnEnable", "Light.Awake", "Light.OnEnable"}));
    EXPECT_EQ(TankOf(*copy).awakeCapacity, 50) << "fields are copied before Awake";
    world.Step(0.02);
    // Start waits for the next step, so it appears only after the frame has run.
    EXPECT_EQ(ContentTrace().back(), "Light.Start");
}

TEST_F(InstantiateTest, TemplateBuildsAFreshTreeWithAwakeInsideTheCall) {
    auto* buoyTemplate = world.GetSystem<AssetRegistry>()->Find<Template>("Buoy");
    ASSERT_NE(buoyTemplate, nullptr);
    GameObject* made = Instantiate(*buoyTemplate);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "Buoy");
    // A template instance made from code carries no scene overrides, hence 10 and not the 50 of
    // "Buoy 1".
    EXPECT_EQ(TankOf(*made).capacity, 10);
    EXPECT_EQ(TankOf(*made).owner.Get(), made);
    EXPECT_TRUE(TankOf(*made).awakeSawSettings);
    EXPECT_EQ(TankOf(*made->FindChild("Light")).partner.Get(), &TankOf(*made));
    // Two tanks, each with Awake and OnEnable, give four entries; a Start run inside the call
    // would add more.
    EXPECT_EQ(ContentTrace().size(), 4u);
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(InstantiateTest, ComponentCopyReturnsTheMatchingComponent) {
    Tank& original = TankOf(*world.Find("Buoy 1")->FindChild("Light"));
    Tank* copy = Instantiate(original);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &original);
    EXPECT_EQ(copy->gameObject().name(), "Light");
    EXPECT_EQ(copy->gameObject().parent(), nullptr) << "the copy of a child is a new root";
    // Only Light's own tree is copied. Its partner sits on the parent, so the same reference that
    // is remapped when the whole buoy is copied stays unchanged here.
    EXPECT_EQ(copy->partner.Get(), original.partner.Get()) << "its partner lies outside the copied tree";
}

TEST_F(InstantiateTest, CopyPlacedInsideItsOriginalIsMadeOnce) {
    GameObject& buoy = *world.Find("Buoy 1");
    GameObject& light = *buoy.FindChild("Light");
    // The new parent belongs to the tree being copied, so a copy that kept walking live children
    // after being attached would meet itself and go on copying.
    GameObject* copy = Instantiate(buoy, &light);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), &light);
    EXPECT_EQ(light.childCount(), 1u);
    ASSERT_EQ(copy->childCount(), 1u);
    EXPECT_EQ(copy->child(0).childCount(), 0u) << "the copy holds no copy of itself";
}

TEST_F(InstantiateTest, CodeListenersAreNotCopied) {
    Tank& original = TankOf(*world.Find("Buoy 1"));
    int heard = 0;
    // The binding comes from content and is part of the field data, whereas this listener exists
    // only at run time; the copy must receive the first and not the second.
    original.onFull.AddListener([&heard] { ++heard; });
    Tank* copy = Instantiate(original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->onFull.listenerCount(), 0u);
    EXPECT_EQ(copy->onFull.bindings.size(), 1u);
}

}  // namespace
}  // namespace engine::test
