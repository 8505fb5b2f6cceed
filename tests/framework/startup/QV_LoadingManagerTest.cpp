/*
 * Builds a small world whose loading scene holds a loader and some boolean flags, then steps
 * frames by hand and reads the active scene name and a load counter to see when "Main" gets
 * loaded. The fixture's constructor has already loaded the first scene, so a test can set flags or
 * change the loader before the first frame runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/events/VariableInstancer.h"
#include "framework/startup/QV_LoadingManager.h"
#include "tests/support/TestLog.h"

namespace Quorvel::Utility {
namespace {

using Flag = engine::VariableInstancer<bool>;

/// A loading scene with the loader and `flagCount` start-up flags, and a "Main" scene that
/// counts its loads.
struct Loading {
    engine::World world;
    int mainLoads = 0;
    std::vector<engine::Ref<Flag>> flags;
    engine::Ref<QV_LoadingManager> loader;

    // The scene callbacks capture `this`, so a Loading object must stay where it was built. Both
    // scenes are registered before the first load. With `registerMain` false the name "Main" stays
    // unknown and the loader's request fails with a logged error.
    explicit Loading(int flagCount, bool registerMain = true) {
        world.RegisterScene("Loading", [this, flagCount](engine::World& w) {
            auto& go = w.CreateGameObject("Loader");
            auto& manager = go.AddComponent<QV_LoadingManager>();
            for (int i = 0; i < flagCount; ++i) {
                auto& flag = w.CreateGameObject("Flag " + std::to_string(i)).AddComponent<Flag>();
                flags.push_back(&flag);
                manager.processesToWait.push_back(&flag);
            }
            loader = &manager;
        });
        if (registerMain) world.RegisterScene("Main", [this](engine::World&) { ++mainLoads; });
        world.LoadSceneNow("Loading");
    }
    void Frame() { world.Step(1.0 / 60.0); }
    std::string SceneName() const { return world.activeScene().name(); }
};

TEST(QV_LoadingManager, WithNoFlagsItLoadsMainInItsFirstFrame) {
    engine::test::LogCapture log;
    Loading l(0);
    EXPECT_EQ(l.SceneName(), "Loading");
    l.Frame();
    EXPECT_EQ(l.SceneName(), "Main");
    EXPECT_EQ(l.mainLoads, 1);
    EXPECT_TRUE(log.errors().empty());
}

TEST(QV_LoadingManager, OneFalseFlagHoldsTheLoadUntilItTurnsTrue) {
    Loading l(3);
    l.flags[0]->SetValue(true);
    l.flags[2]->SetValue(true);
    // Flags 0 and 2 are true and flag 1 is false, so ten frames pass without a load.
    for (int i = 0; i < 10; ++i) l.Frame();
    EXPECT_EQ(l.SceneName(), "Loading");
    EXPECT_EQ(l.mainLoads, 0);
    l.flags[1]->SetValue(true);
    l.Frame();
    EXPECT_EQ(l.SceneName(), "Main");
    EXPECT_EQ(l.mainLoads, 1);
}

TEST(QV_LoadingManager, TheLoadIsRequestedOnceWhileTheFlagsHold) {
    engine::test::LogCapture log;
    Loading l(1, /*registerMain=*/false);
    l.flags[0]->SetValue(true);
    for (int i = 0; i < 5; ++i) l.Frame();
    EXPECT_EQ(l.SceneName(), "Loading");
    EXPECT_EQ(log.Count("'Main' is not in the build list", engine::LogLevel::Error), 1)
        << "a scene that cannot load is asked for once, not every frame";
}

TEST(QV_LoadingManager, AKeptLoaderDoesNotLoadAgainAfterTheSceneChanged) {
    Loading l(0);
    // The loader survives the scene change and keeps running inside "Main". Its empty flag list
    // still counts as done in the later frames, so a second request would raise `mainLoads` above
    // 1.
    l.world.DontDestroyOnLoad(l.loader->gameObject());
    l.loader->sceneToLoad = "Main";
    for (int i = 0; i < 5; ++i) l.Frame();
    EXPECT_EQ(l.mainLoads, 1);
}

TEST(QV_LoadingManager, AnEmptyFlagSlotCountsAsNotDone) {
    Loading l(0);
    // An empty reference stands for a flag nobody assigned. It has to block the load, not be
    // skipped.
    l.loader->processesToWait.push_back({});
    EXPECT_FALSE(l.loader->AllProcessesDone());
}

}  // namespace
}  // namespace Quorvel::Utility
