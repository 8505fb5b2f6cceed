/*
 * Plays a routine object on a component of a world and records in a trace what its body and its
 * completion do. The fixture hands its trace to the countdown in SetUp, and stepping the world
 * resumes the body, so the order of the entries shows which frame did what.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "framework/services/QV_RoutineObject.h"

namespace {

class Runner final : public engine::Component {};

/// Counts down its argument, one frame per unit.
class Countdown final : public QV_RoutineObject<int> {
public:
    using QV_RoutineObject<int>::Routine;
    std::vector<std::string>* trace = nullptr;

    engine::Routine Routine(engine::Ref<engine::Component> caller, int argument) override {
        for (int i = argument; i > 0; --i) {
            trace->push_back(caller.Get()->name() + " " + std::to_string(i));
            co_await engine::NextFrame();
        }
    }
};

class QV_RoutineObjectTest : public ::testing::Test {
protected:
    void SetUp() override { countdown.trace = &trace; }
    engine::World world;
    Runner& runner = world.CreateGameObject("Runner").AddComponent<Runner>();
    std::vector<std::string> trace;
    Countdown countdown;
};

TEST_F(QV_RoutineObjectTest, PlayRoutineRunsTheBodyOnTheRunnerThenCallsTheCompletion) {
    engine::RoutineHandle handle = countdown.PlayRoutine(runner, 2, [&] { trace.push_back("done"); });
    EXPECT_TRUE(handle.IsRunning());
    // The first entry is there before any frame, since the body runs inside PlayRoutine up to its
    // first wait. The first step then adds "Runner 1", and the second ends the loop and calls the
    // completion.
    EXPECT_EQ(trace, (std::vector<std::string>{"Runner 2"}));
    world.Step(0.1);
    world.Step(0.1);
    EXPECT_EQ(trace, (std::vector<std::string>{"Runner 2", "Runner 1", "done"}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(QV_RoutineObjectTest, WithoutACompletionTheBodyJustRuns) {
    // With 0 the loop is never entered, so the body ends without a wait and the null completion
    // must be skipped.
    countdown.PlayRoutine(runner, 0, nullptr);
    world.Step(0.1);
    EXPECT_TRUE(trace.empty());
}

}  // namespace
