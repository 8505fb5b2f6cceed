/*
 * Loads a fixture content directory into an AssetRegistry and checks that event assets come out
 * with their authored values, flags and links to each other. The order matters: types are
 * registered, content is loaded, and then the assets are enabled, which is when a variable can
 * raise its start value.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content/AssetRegistry.h"
#include "engine/content/ContentReport.h"
#include "engine/core/World.h"
#include "engine/events/EventKinds.h"
#include "tests/support/TestLog.h"

namespace engine {
namespace {

TEST(EventAssetLoad, AuthoredSettingsInitialValuesFlagsAndWiringComeFromContent) {
    RegisterEventTypes();
    test::LogCapture log;
    World world;
    auto& registry = world.AddSystem<AssetRegistry>();
    ContentReport report;
    registry.Load(std::string(OFFSHORE_SOURCE_DIR) + "/tests/engine/events/fixtures/content", report);
    // The message is built only on failure, so front() is not called on an empty error list.
    ASSERT_TRUE(report.ok()) << report.errors().front().ToString();
    registry.EnableAll();

    auto* onCoins = registry.Find<EventChannel<int>>("onCoins");
    auto* coins = registry.Find<SharedVariable<int>>("coins");
    ASSERT_NE(onCoins, nullptr);
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(onCoins->replayBufferSize, 3);
    EXPECT_EQ(coins->Value(), 12);
    // Comparing pointers shows that the variable is linked to the very channel the registry holds,
    // not to an equal copy.
    EXPECT_EQ(coins->Changed(), onCoins);
    EXPECT_EQ(coins->GetEvent<EventChannel<ValuePair<int>>>(), registry.Find("onCoinsHistory"));
    // Raised when enabled, so the late subscriber gets the start value.
    ASSERT_EQ(onCoins->ReplayBuffer().size(), 1u);
    EXPECT_EQ(onCoins->ReplayBuffer().front(), 12);

    EXPECT_EQ(registry.Find<SharedConstant<int>>("maxCoins")->Value(), 99);
    EXPECT_EQ(registry.Find<SharedVariable<std::string>>("playerName")->Value(), "Ada");
    EXPECT_EQ(registry.Find<SharedVariable<float>>("speed")->Value(), 2.5f);
    EXPECT_EQ(registry.Find<SharedConstant<Vector3>>("spawn")->Value(), (Vector3{1, 2, 3}));
    // Sizes 0 and 1 sit beside the 3 of onCoins, so one shared default could not satisfy these
    // checks.
    EXPECT_EQ(registry.Find<EventChannel<Vector2>>("onDirection")->replayBufferSize, 0);
    EXPECT_EQ(registry.Find<EventChannel<Void>>("onTap")->replayBufferSize, 1);
    auto* names = registry.Find<SharedValueList<std::string>>("names");
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->list, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(log.errors().empty());
}

}  // namespace
}  // namespace engine
