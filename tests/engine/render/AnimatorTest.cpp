/*
 * Drives an Animator through a small state machine and checks which state it is in after given
 * steps of time. FillChestController builds the states, parameters and transitions, and the
 * fixture binds them to an animator that already stands in Idle. Tests then set parameters, step
 * the world and read the state back, because a parameter takes effect only when the next step
 * evaluates the transitions. Wrong names, re-enabling, time scaling and a late or absent
 * controller are covered too.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "tests/support/TestLog.h"

namespace engine {
namespace {

// The threshold matters only for comparing modes such as Greater and Less; If and IfNot leave it
// at 0.
AnimatorCondition When(AnimatorConditionMode mode, std::string parameter, float threshold = 0) {
    return {mode, std::move(parameter), threshold};
}

/// A chest that opens on a trigger and closes by itself, shakes while a bool holds, and
/// picks a pose by an int and a float.
void FillChestController(AnimatorController& c) {
    c.SetName("Chest");
    // The last value is the default, which applies at the start and again after re-enabling. Fill
    // starts at 0.5 so that the pose needing less than 0.25 is not taken by Level alone.
    c.parameters = {{"Open", AnimatorParameterType::Trigger, 0},
                    {"Shake", AnimatorParameterType::Bool, 0},
                    {"Level", AnimatorParameterType::Int, 0},
                    {"Fill", AnimatorParameterType::Float, 0.5f}};
    // Each entry gives a name, a duration in seconds and whether it loops. Idle is where the
    // animator starts.
    c.states = {{"Idle", 1.0f, true, 1.0f},
                {"Open", 1.0f, false, 1.0f},
                {"Shake", 0.25f, true, 1.0f},
                {"Big", 1.0f, true, 1.0f}};
    // The bool says whether the transition waits for the state to have played, with 1.0 meaning
    // one full duration. Open returns to Idle this way and has no conditions, while the others
    // react at the next step at which all of their conditions hold.
    c.transitions = {
        {"Idle", "Open", false, 1.0f, {When(AnimatorConditionMode::If, "Open")}},
        {"Open", "Idle", true, 1.0f, {}},
        {"", "Shake", false, 1.0f, {When(AnimatorConditionMode::If, "Shake")}},
        {"Shake", "Idle", false, 1.0f, {When(AnimatorConditionMode::IfNot, "Shake")}},
        {"Idle",
         "Big",
         false,
         1.0f,
         {When(AnimatorConditionMode::Greater, "Level", 2), When(AnimatorConditionMode::Less, "Fill", 0.25f)}},
    };
}

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        // The controller is filled before it is bound, so the animator finds its states and
        // defaults at once and is in Idle before any step.
        FillChestController(controller);
        animator = &w.CreateGameObject("Chest").AddComponent<Animator>();
        animator->SetController(Ref<AnimatorController>(controller));
    }
    test::LogCapture log;
    World w;
    AnimatorController controller;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggerMovesToItsStateAndBackAfterTheStateDuration) {
    EXPECT_EQ(animator->currentStateName(), "Idle");
    w.Step(0.25);
    animator->SetTrigger("Open");
    w.Step(0.25);
    EXPECT_EQ(animator->currentStateName(), "Open");
    // Used up by the transition: the chest does not open again when it comes back.
    EXPECT_FALSE(animator->GetBool("Open"));
    w.RunFor(0.75, 0.25);
    EXPECT_EQ(animator->currentStateName(), "Open");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.75f);
    w.Step(0.25);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    // Two seconds give a trigger that was still set several chances to open the chest again.
    w.RunFor(2.0, 0.25);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_TRUE(log.warnings().empty());
}

TEST_F(AnimatorTest, BoolHoldsItsStateUntilCleared) {
    animator->SetBool("Shake", true);
    w.Step(0.1);
    EXPECT_EQ(animator->currentStateName(), "Shake");
    // The looping state and the any-state transition leave it where it is.
    w.RunFor(3.0, 0.1);
    EXPECT_EQ(animator->currentStateName(), "Shake");
    // Normalized time counts loops instead of wrapping: 3 s at 0.25 s per loop is about 12.
    // Entering Shake anew at each step would reset the time and keep it far below 10.
    EXPECT_GT(animator->normalizedTime(), 10.0f);
    animator->SetBool("Shake", false);
    w.Step(0.1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

// Level 3 passes its limit of 2, but Fill is still at its default of 0.5, so the first step
// changes nothing. Only at 0.1, below 0.25, do both conditions hold.
TEST_F(AnimatorTest, NumberConditionsAllHaveToHold) {
    animator->SetInteger("Level", 3);
    w.Step(0.1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->SetFloat("Fill", 0.1f);
    w.Step(0.1);
    EXPECT_EQ(animator->currentStateName(), "Big");
    EXPECT_EQ(animator->GetInteger("Level"), 3);
    EXPECT_FLOAT_EQ(animator->GetFloat("Fill"), 0.1f);
}

TEST_F(AnimatorTest, UnknownOrMismatchedParameterNamesWarnAndChangeNothing) {
    struct Case {
        const char* name;
        std::function<void(Animator&)> call;
        const char* warning;
    };
    const Case cases[] = {
        {"unknown trigger", [](Animator& a) { a.SetTrigger("Opne"); }, "parameter 'Opne' does not exist"},
        {"unknown bool", [](Animator& a) { a.SetBool("Shaking", true); }, "parameter 'Shaking' does not exist"},
        {"unknown float read", [](Animator& a) { EXPECT_EQ(a.GetFloat("Speed"), 0.0f); }, "'Speed' does not exist"},
        {"bool set as trigger", [](Animator& a) { a.SetTrigger("Shake"); }, "'Shake' is a bool"},
        {"unknown state", [](Animator& a) { a.Play("Closed"); }, "state 'Closed' does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one log, and each has to produce exactly one warning of its own.
        log.Clear();
        c.call(*animator);
        // A step is needed to show that nothing changed: if SetTrigger had set the bool Shake, the
        // transition to that state would be taken here.
        w.Step(0.1);
        EXPECT_EQ(animator->currentStateName(), "Idle");
        ASSERT_EQ(log.warnings().size(), 1u);
        EXPECT_NE(log.warnings()[0].find(c.warning), std::string::npos) << log.warnings()[0];
    }
}

// No step runs after re-enabling, so the return to Idle and to the default values happens in the
// switch itself.
TEST_F(AnimatorTest, ReenablingStartsOverFromTheDefaults) {
    animator->SetBool("Shake", true);
    animator->SetInteger("Level", 7);
    w.Step(0.1);
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FALSE(animator->GetBool("Shake"));
    EXPECT_EQ(animator->GetInteger("Level"), 0);
    EXPECT_FLOAT_EQ(animator->GetFloat("Fill"), 0.5f);
}

// Four steps of 0.125 make 0.5 s, multiplied by the animator's speed and, except in unscaled mode,
// by the world's time scale. The double-speed case expects 1.0 although Idle lasts one second and
// loops, so stateTime does not wrap.
TEST_F(AnimatorTest, SpeedAndTimeScaleSetThePace) {
    struct Case {
        const char* name;
        float speed;
        float timeScale;
        AnimatorUpdateMode mode;
        float expected;
    };
    const Case cases[] = {
        {"normal", 1, 1, AnimatorUpdateMode::Normal, 0.5f},
        {"double speed", 2, 1, AnimatorUpdateMode::Normal, 1.0f},
        {"paused game", 1, 0, AnimatorUpdateMode::Normal, 0.0f},
        {"paused game, unscaled", 1, 0, AnimatorUpdateMode::UnscaledTime, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        animator->speed = c.speed;
        animator->updateMode = c.mode;
        w.SetTimeScale(c.timeScale);
        w.Step(0.0);
        // The cases reuse one animator. Play restarts Idle at time 0, so nothing from the previous
        // case is counted.
        animator->Play("Idle");
        w.RunFor(0.5, 0.125);
        EXPECT_FLOAT_EQ(animator->stateTime(), c.expected);
    }
}

// The controller is set through the plain field, with no call that could bind it. The first read
// already returns the default of 0.5, so binding does not wait for a step, and a trigger set
// afterwards works as usual.
TEST_F(AnimatorTest, ControllerAssignedAfterWakingBindsOnFirstUse) {
    Animator& late = w.CreateGameObject("Late").AddComponent<Animator>();
    late.controller = Ref<AnimatorController>(controller);
    EXPECT_FLOAT_EQ(late.GetFloat("Fill"), 0.5f);
    late.SetTrigger("Open");
    w.Step(0.1);
    EXPECT_EQ(late.currentStateName(), "Open");
}

// Without a controller, setting a parameter only warns, and stepping the world still works with no
// state to show.
TEST(AnimatorWithoutController, WarnsOnParametersAndStaysEmpty) {
    test::LogCapture log;
    World w;
    Animator& a = w.CreateGameObject("A").AddComponent<Animator>();
    a.SetTrigger("Open");
    w.Step(0.1);
    EXPECT_EQ(a.currentStateName(), "");
    EXPECT_TRUE(log.Contains("has no controller", LogLevel::Warning));
}

}  // namespace
}  // namespace engine
