/*
 * Checks playback on numbered tracks, where each track runs one named animation of a given
 * duration and reports its end through a callback. The fixture turns the reports into "track:name"
 * strings in the order they arrive. Time moves only when a test steps the world, in frames of
 * 0.125 s; these are exact in binary, so an animation ends on a known frame.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/UISkeletalAnimation.h"
#include "tests/support/TestLog.h"

namespace engine {
namespace {

class UISkeletalAnimationTest : public ::testing::Test {
protected:
    UISkeletalAnimationTest() {
        GameObject& go = w.CreateGameObject("Chest");
        // The object stays inactive while it is set up, so the component finds its animations and
        // callback in place when it becomes active. The Gauge test below needs the same order for
        // its starting animation.
        go.SetActive(false);
        chest = &go.AddComponent<UISkeletalAnimation>();
        chest->animations = {{"animation", 1.0f}, {"idle", 0.5f}};
        chest->onComplete = [this](int track, const std::string& name) {
            completions.push_back(std::to_string(track) + ":" + name);
        };
        go.SetActive(true);
    }
    test::LogCapture log;
    World w;
    UISkeletalAnimation* chest = nullptr;
    std::vector<std::string> completions;
};

TEST_F(UISkeletalAnimationTest, OnceCompletesAfterItsDurationOverTheSpeed) {
    struct Case {
        const char* name;
        float timeScale;
        double completesAfter;
    };
    const Case cases[] = {{"normal speed", 1.0f, 1.0}, {"double speed", 2.0f, 0.5}, {"half speed", 0.5f, 2.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        completions.clear();
        chest->timeScale = c.timeScale;
        ASSERT_TRUE(chest->SetAnimation(0, "animation", false));
        // Stops one frame short of the expected end, so the single step after it pins the
        // completion to an exact frame.
        w.RunFor(c.completesAfter - 0.125, 0.125);
        EXPECT_FALSE(chest->IsComplete(0));
        w.Step(0.125);
        EXPECT_TRUE(chest->IsComplete(0));
        // Running on shows that a finished animation reports once and holds its last time. That
        // time is in the animation's own seconds, so it is 1.0 at any speed.
        w.RunFor(2.0, 0.125);
        EXPECT_EQ(completions, std::vector<std::string>{"0:animation"});
        EXPECT_FLOAT_EQ(chest->GetCurrent(0)->time, 1.0f);
    }
}

TEST_F(UISkeletalAnimationTest, LoopCompletesEveryPlayAndTracksRunApart) {
    chest->SetAnimation(0, "idle", true);
    chest->SetAnimation(1, "animation", false);
    // The 0.5 s loop ends at 0.5, 1.0 and 1.5 s, and the 1.0 s animation at 1.0 s, where both
    // tracks report in one frame.
    w.RunFor(1.5, 0.125);
    // In one frame, tracks report in track order.
    EXPECT_EQ(completions, (std::vector<std::string>{"0:idle", "0:idle", "1:animation", "0:idle"}));
    EXPECT_EQ(chest->GetCurrent(0)->completedLoops, 3);
    chest->ClearTrack(1);
    EXPECT_EQ(chest->GetCurrent(1), nullptr);
    // A cleared track has nothing left to play and counts as complete.
    EXPECT_TRUE(chest->IsComplete(1));
}

TEST_F(UISkeletalAnimationTest, StartingAnimationAndUnknownNames) {
    GameObject& go = w.CreateGameObject("Gauge");
    go.SetActive(false);
    UISkeletalAnimation& gauge = go.AddComponent<UISkeletalAnimation>();
    gauge.animations = {{"fill", 2.0f}};
    gauge.startingAnimation = "fill";
    gauge.startingLoop = true;
    go.SetActive(true);
    ASSERT_NE(gauge.GetCurrent(0), nullptr);
    EXPECT_EQ(gauge.GetCurrent(0)->animation, "fill");
    EXPECT_TRUE(gauge.GetCurrent(0)->loop);
    // An unknown name is refused with a warning, and the animation already on the track stays.
    EXPECT_FALSE(gauge.SetAnimation(0, "empty", false));
    EXPECT_TRUE(log.Contains("no animation named 'empty'", LogLevel::Warning));
    EXPECT_EQ(gauge.GetCurrent(0)->animation, "fill");
}

TEST_F(UISkeletalAnimationTest, GamePausedStopsItUnlessUnscaled) {
    chest->SetAnimation(0, "animation", false);
    w.SetTimeScale(0.0f);
    w.RunFor(2.0, 0.125);
    EXPECT_FALSE(chest->IsComplete(0));
    // The switch takes effect on a track that is already playing: 1.0 s of frames now finishes it
    // although the world's time scale is still zero.
    chest->unscaledTime = true;
    w.RunFor(1.0, 0.125);
    EXPECT_TRUE(chest->IsComplete(0));
}

}  // namespace
}  // namespace engine
