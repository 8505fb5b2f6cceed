/*
 * Loads a view stack from content files instead of building it in code, then opens a view, opens
 * the store over it and closes the store through a button in the scene. This covers what the
 * hand-built rigs skip: type names, references between objects and the button's link to the
 * manager.
 */
#include <gtest/gtest.h>

#include "engine/content/AssetRegistry.h"
#include "engine/content/Content.h"
#include "engine/content/ContentReport.h"
#include "engine/core/World.h"
#include "engine/events/EventKinds.h"
#include "engine/events/SharedVariable.h"
#include "engine/ui/Button.h"
#include "engine/ui/RegisterUiTypes.h"
#include "ocean/views/UIViewsManager.h"
#include "ocean/views/ViewTypeRegistration.h"
#include "tests/support/TestLog.h"

namespace ocean {
namespace {

TEST(ViewContent, AStackAuthoredInASceneOpensAndClosesThroughItsButton) {
    // Registration comes before loading, since the content names its component and asset types and
    // they must be known by then.
    engine::RegisterContentTypes();
    engine::RegisterEventTypes();
    engine::RegisterUiTypes();
    RegisterViewTypes();
    engine::test::LogCapture log;
    engine::World world;
    engine::ContentReport report;
    // The message is evaluated only when loading fails, so reading the first error does no harm on
    // success.
    ASSERT_TRUE(engine::LoadContent(world, OFFSHORE_SOURCE_DIR "/tests/ocean/views/fixtures/stack", report))
        << report.errors().front().ToString();
    ASSERT_TRUE(world.LoadSceneNow("Main"));

    UIViewsManager* views = UIViewsManager::Instance();
    ASSERT_NE(views, nullptr);
    EXPECT_EQ(&views->gameObject(), world.Find("Views"));
    ASSERT_EQ(views->allViews.size(), 2u);
    auto* shown = world.GetSystem<engine::AssetRegistry>()->Find<engine::SharedVariable<bool>>("isUIShown");
    ASSERT_NE(shown, nullptr);

    OpenViewSettings settings;
    settings.viewType = ViewType::AquariumView;
    views->OpenView(settings);
    views->OpenStore();
    // Opening takes half a second, so the store's panel has reached full scale after 0.6.
    world.RunFor(0.6, 0.02);
    engine::GameObject* storeRoot = world.Find("Store")->FindChild("Root");
    ASSERT_NE(storeRoot, nullptr);
    EXPECT_TRUE(storeRoot->activeSelf());
    EXPECT_FALSE(world.Find("Settings")->FindChild("Root")->activeSelf()) << "a panel-less view closes at once";
    EXPECT_FLOAT_EQ(world.Find("Store/Root/Panel")->transform().localScale().x, 1.0f);

    ASSERT_TRUE(world.Find("Close")->GetComponent<engine::Button>()->Press());
    world.RunFor(0.4, 0.02);
    EXPECT_FALSE(storeRoot->activeSelf());
    EXPECT_FALSE(shown->Value());
    EXPECT_TRUE(views->currentOpenedViews.empty());
    EXPECT_TRUE(log.errors().empty());
}

}  // namespace
}  // namespace ocean
