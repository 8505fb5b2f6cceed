/*
 * Steps a world by hand and compares the order of a BetterRoutine's start, action and end
 * callbacks with an expected trace. The routine runs on a component, so it depends on that
 * component's object staying active. Start is called within creation, and later calls come from
 * world steps, which makes the number and size of the steps part of each expectation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "framework/services/BetterRoutine.h"

namespace Quorvel::Utility {
namespace {

// Adds nothing of its own; it only gives the routines a component to run on.
class Runner final : public engine::Component {};

class BetterRoutineTest : public ::testing::Test {
protected:
    engine::World world;
    Runner& runner = world.CreateGameObject("Runner").AddComponent<Runner>();
    std::vector<std::string> trace;

    std::shared_ptr<BetterRoutine> Create(float duration, float step) {
        return BetterRoutine::CreateRoutine(
            runner, duration, step, [this] { trace.push_back("start"); },
            [this](float t) { trace.push_back(std::to_string(t).substr(0, 4)); }, [this] { trace.push_back("end"); });
    }
};

TEST_F(BetterRoutineTest, WithoutAStepActsEveryFrameThenOnceMoreWithTheDurationAndEnds) {
    // 0.3 s frames at double speed: 0.6 s of scaled time each.
    world.SetTimeScale(2.0f);
    world.Step(0.3);
    auto routine = Create(1.0f, 0.0f);
    EXPECT_EQ(trace, (std::vector<std::string>{"start"}));
    EXPECT_TRUE(routine->IsRunning());
    world.Step(0.3);
    world.Step(0.3);
    // The second step reaches 1.20, past the duration of 1. The action still gets that value, then
    // runs once more with exactly 1.00, and the end follows in the same step.
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "0.60", "1.20", "1.00", "end"}));
    EXPECT_FALSE(routine->IsRunning());
    world.Step(0.3);
    EXPECT_EQ(trace.size(), 5u);
}

TEST_F(BetterRoutineTest, WithAStepActsEachTimeTheStepIsReached) {
    world.Step(0.25);
    Create(1.0f, 0.5f);
    world.RunFor(2.0, 0.25);
    // Frames of 0.25 s reach the 0.5 s step on every second frame, giving 0.50 and 1.00; the other
    // 1.00 is the closing call with the duration.
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "0.50", "1.00", "1.00", "end"}));
}

TEST_F(BetterRoutineTest, ANegativeDurationEndsInTheFirstStep) {
    auto routine = Create(-1.0f, 0.0f);
    // No world step is needed: the whole run happens inside creation.
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "-1.0", "end"}));
    EXPECT_FALSE(routine->IsRunning());
    EXPECT_EQ(routine->Duration(), -1.0f);
}

TEST_F(BetterRoutineTest, StopEndsAtOnceWithoutTheEndCallbackAndKeepsRunningSet) {
    world.Step(0.25);
    auto routine = Create(1.0f, 0.0f);
    world.Step(0.25);
    routine->Stop();
    world.RunFor(2.0, 0.25);
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "0.25"}));
    // IsRunning turns false at a regular end but not through Stop, so it can't tell whether a
    // routine was stopped.
    EXPECT_TRUE(routine->IsRunning());
}

TEST_F(BetterRoutineTest, TheShortFormCallsOnlyTheEndAndTimingCanBeChangedWhileRunning) {
    world.Step(0.25);
    int ended = 0;
    auto routine = BetterRoutine::CreateRoutine(runner, 10.0f, [&] { ++ended; });
    world.Step(0.25);
    routine->UpdateTiming(0.5f, 0.0f);
    EXPECT_EQ(routine->Duration(), 0.5f);
    world.Step(0.25);
    // By now 0.5 s have passed, which equals the new duration. The end comes only once the time
    // exceeds it, at 0.75 s.
    EXPECT_EQ(ended, 0);
    world.Step(0.25);
    EXPECT_EQ(ended, 1);
}

TEST_F(BetterRoutineTest, EndsWithoutCallbacksWhenItsObjectIsDeactivated) {
    world.Step(0.25);
    Create(1.0f, 0.0f);
    runner.gameObject().SetActive(false);
    world.RunFor(2.0, 0.25);
    EXPECT_EQ(trace, (std::vector<std::string>{"start"}));
}

TEST_F(BetterRoutineTest, CallbacksCanBeSetBeforeARestart) {
    world.Step(0.25);
    // The negative duration ends this first run at once, before any callback is set, so the trace
    // holds only the restarted run.
    auto routine = BetterRoutine::CreateRoutine(runner, -1.0f, nullptr);
    routine->SetStartCallback([this] { trace.push_back("start"); });
    routine->SetActionCallback([this](float) { trace.push_back("act"); });
    routine->SetEndCallback([this] { trace.push_back("end"); });
    routine->UpdateTiming(0.25f, 0.0f);
    routine->Start();
    world.Step(0.25);
    world.Step(0.25);
    // The actions come at 0.25 s and 0.5 s, followed by the closing call. At 0.25 s the duration
    // is only reached, not exceeded, so the run goes on for another frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "act", "act", "act", "end"}));
}

}  // namespace
}  // namespace Quorvel::Utility
