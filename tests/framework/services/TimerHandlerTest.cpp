/*
 * Drives keyed timers with frames of a quarter second and compares the trace of their ticks and
 * finishes. A timer ticks once inside StartTimer and then once a frame; the finish comes one frame
 * after the tick that reaches the duration. Most tests step the world once before starting a
 * timer, so that this first tick has a frame length to count. The fixture's Start helper labels
 * each entry, which lets several timers share one trace.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "framework/services/TimerHandler.h"
#include "tests/support/TestLog.h"

namespace {

class TimerHandlerTest : public ::testing::Test {
protected:
    engine::World world;
    // The handler belongs to the world, so world must be declared first: members are initialised
    // in the order of declaration.
    TimerHandler& timers = *TimerHandler::Instance();
    engine::GameObject& key = world.CreateGameObject("Key");
    std::vector<std::string> trace;

    /// Starts a timer that traces its ticks and its finish under a label.
    void Start(float duration, const std::string& label, engine::Ref<engine::Object> timerKey) {
        // The tick value is the share of the duration reached, not seconds: 0.25 s into a 0.5 s
        // timer it is 0.5. to_string writes "0.500000", and the first four characters leave
        // "0.50".
        timers.StartTimer([this, label] { trace.push_back(label + " finish"); }, duration, timerKey,
                          [this, label](float f) { trace.push_back(label + " " + std::to_string(f).substr(0, 4)); });
    }
    void Start(float duration, const std::string& label = "t") { Start(duration, label, &key); }
};

TEST_F(TimerHandlerTest, ADurationOfZeroOrLessFinishesInsideStartWithNoTickAndNoEntry) {
    for (float duration : {0.0f, -1.0f}) {
        SCOPED_TRACE(duration);
        trace.clear();
        Start(duration);
        EXPECT_EQ(trace, (std::vector<std::string>{"t finish"}));
        EXPECT_FALSE(timers.GetCurrentTime(&key).has_value());
    }
}

TEST_F(TimerHandlerTest, AOneSecondTimerAtQuarterSecondFramesTicksFourTimesThenFinishes) {
    world.Step(0.25);
    Start(1.0f);
    // This tick came from inside Start and counts the quarter second of the frame before it, so
    // three more frames are enough to reach 1.00.
    EXPECT_EQ(trace, (std::vector<std::string>{"t 0.25"}));
    for (int i = 0; i < 3; ++i) world.Step(0.25);
    EXPECT_EQ(trace, (std::vector<std::string>{"t 0.25", "t 0.50", "t 0.75", "t 1.00"}));
    // At full duration the entry can still be read. It goes with the finish in the next frame.
    auto data = timers.GetCurrentTime(&key);
    ASSERT_TRUE(data.has_value());
    EXPECT_FLOAT_EQ(data->currentTime, 1.0f);
    EXPECT_FLOAT_EQ(data->currentPercentage, 1.0f);
    world.Step(0.25);
    EXPECT_EQ(trace.back(), "t finish");
    EXPECT_EQ(trace.size(), 5u);
    EXPECT_FALSE(timers.GetCurrentTime(&key).has_value());
}

// Start itself counts 0.25 s, so after three frames the timer stands at 1.00 and a stop comes too
// late to prevent the finish. After one frame it stands at 0.50 and the finish is dropped.
TEST_F(TimerHandlerTest, StopTimeSkipsTheFinishUnlessTheDurationWasAlreadyReached) {
    struct Case {
        const char* name;
        int framesBeforeStop;
        bool finishes;
    };
    const Case cases[] = {
        {"stopped right after the start", 0, false},
        {"stopped midway", 1, false},
        {"stopped the frame after the last tick reached the duration", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace.clear();
        world.Step(0.25);
        Start(1.0f);
        for (int i = 0; i < c.framesBeforeStop; ++i) world.Step(0.25);
        timers.StopTime(&key);
        world.Step(0.25);
        EXPECT_EQ(trace.back() == "t finish", c.finishes);
        EXPECT_FALSE(timers.GetCurrentTime(&key).has_value());
        // One more frame shows that a dropped finish does not arrive late and that a given one is
        // not repeated.
        world.Step(0.25);
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "t finish"), c.finishes ? 1 : 0);
    }
}

TEST_F(TimerHandlerTest, StartingAgainUnderTheSameKeyReplacesTheRunningTimer) {
    world.Step(0.25);
    Start(1.0f, "old");
    world.Step(0.25);
    Start(1.0f, "new");
    // The new timer begins again at its own 0.25 and needs four frames to finish. The fifth shows
    // that nothing of the old one follows.
    for (int i = 0; i < 5; ++i) world.Step(0.25);
    EXPECT_EQ(trace, (std::vector<std::string>{"old 0.25", "old 0.50", "new 0.25", "new 0.50", "new 0.75", "new 1.00",
                                               "new finish"}));
}

TEST_F(TimerHandlerTest, TimersStandStillAtTimeScaleZero) {
    world.Step(0.25);
    Start(1.0f);
    world.SetTimeScale(0.0f);
    for (int i = 0; i < 10; ++i) world.Step(0.25);
    auto data = timers.GetCurrentTime(&key);
    ASSERT_TRUE(data.has_value());
    EXPECT_FLOAT_EQ(data->currentTime, 0.25f);
    world.SetTimeScale(1.0f);
    for (int i = 0; i < 4; ++i) world.Step(0.25);
    EXPECT_EQ(trace.back(), "t finish");
    // A frozen timer still calls its tick each frame with an unchanged value: one call from Start
    // and ten from the frames at scale zero.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "t 0.25"), 11);
}

TEST_F(TimerHandlerTest, ATimerWhoseKeyDiesEndsSilently) {
    engine::GameObject& doomed = world.CreateGameObject("Doomed");
    world.Step(0.25);
    Start(1.0f, "doomed", &doomed);
    Start(1.0f, "other");
    world.DestroyImmediate(doomed);
    for (int i = 0; i < 6; ++i) world.Step(0.25);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "doomed 0.25"), 1);
    // Counting by prefix catches further ticks as well as a finish. The single entry is the tick
    // from Start, before the key was destroyed.
    EXPECT_EQ(std::count_if(trace.begin(), trace.end(), [](const std::string& s) { return s.rfind("doomed", 0) == 0; }),
              1);
    EXPECT_EQ(trace.back(), "other finish");
    // The dead key's timer must leave the handler too, not just fall silent.
    EXPECT_EQ(timers.runningCount(), 0u);
}

TEST_F(TimerHandlerTest, KeysWithoutATimerAnswerNothing) {
    engine::GameObject& idle = world.CreateGameObject("Idle");
    EXPECT_FALSE(timers.GetCurrentTime(&idle).has_value());
    timers.StopTime(&idle);
    EXPECT_FALSE(timers.GetCurrentTime(&idle).has_value());
}

TEST_F(TimerHandlerTest, KeysRunTheirTimersIndependently) {
    engine::GameObject& other = world.CreateGameObject("Other");
    world.Step(0.25);
    Start(0.5f, "a");
    Start(1.0f, "b", &other);
    world.Step(0.25);
    world.Step(0.25);
    // Each frame serves the timers in the order they were started. The values differ because they
    // are shares: a quarter second is half of a and a quarter of b.
    EXPECT_EQ(trace, (std::vector<std::string>{"a 0.50", "b 0.25", "a 1.00", "b 0.50", "a finish", "b 0.75"}));
}

TEST_F(TimerHandlerTest, AFinishCallbackMayStartTheNextTimerOfItsKey) {
    world.Step(0.25);
    // The 0.25 s timer reaches its duration inside StartTimer, so it finishes in the next frame.
    // Its callback then starts a timer under the key that is just ending, and ending the first
    // must not remove the second's entry.
    timers.StartTimer([&] { Start(0.25f, "second"); }, 0.25f, &key);
    world.Step(0.25);
    EXPECT_EQ(trace, (std::vector<std::string>{"second 1.00"}));
    world.Step(0.25);
    EXPECT_EQ(trace.back(), "second finish");
}

TEST_F(TimerHandlerTest, ATimerStartedInAnUpdateTicksOncePerFrame) {
    world.Step(0.25);
    // The timer starts in the frame's Update pass, before or after the handler's own Update.
    class Starter final : public engine::Component {
    public:
        std::function<void()> once;

    protected:
        void Update() override {
            // The exchange empties once before the call, so the timer is started in one frame
            // only.
            if (once) std::exchange(once, nullptr)();
        }
    };
    auto& starter = world.CreateGameObject("Starter").AddComponent<Starter>();
    starter.once = [&] { Start(1.0f); };
    world.Step(0.25);
    world.Step(0.25);
    // The start inside Update already ticks. A second tick from the handler in the same frame
    // would put "t 0.50" one frame too early and leave three entries here.
    EXPECT_EQ(trace, (std::vector<std::string>{"t 0.25", "t 0.50"}));
}

TEST_F(TimerHandlerTest, AThrowingCallbackIsLoggedAndEndsOnlyItsTimer) {
    engine::test::LogCapture log;
    engine::GameObject& other = world.CreateGameObject("Other");
    world.Step(0.25);
    // The first tick is called from within StartTimer, so the exception has to be caught there
    // too, or it would end the test.
    timers.StartTimer([] {}, 1.0f, &other, [](float) { throw std::runtime_error("tick failed"); });
    Start(0.5f);
    world.Step(0.25);
    world.Step(0.25);
    EXPECT_TRUE(log.Contains("tick failed", engine::LogLevel::Error));
    EXPECT_EQ(trace.back(), "t finish");
    EXPECT_FALSE(timers.GetCurrentTime(&other).has_value());
}

}  // namespace
