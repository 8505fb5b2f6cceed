/*
 * Plays step lists through QV_Sequence in a world advanced by 0.05 s frames and checks in which
 * frame each step's listener runs. MakeSequence turns short StepSpec rows into real steps whose
 * listeners append a label and the world's frame count to the shared raised list, which the tests
 * compare with exact expected lists. Play has to come first, and the world must then be stepped,
 * since even a step without delay runs one frame after Play. The later tests cover nesting,
 * restarting, disabling, a lost Continue and steps that drive pop animations.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/animation/QV_Sequence.h"
#include "framework/animation/QV_UtilityAnimations.h"
#include "tests/support/TestLog.h"

namespace Quorvel::Utility {
namespace {

using Type = QV_Sequence::Type;
using Raised = std::vector<std::pair<std::string, int64_t>>;

// One row of a step list, reduced to the fields the timing table varies. Anything else, such as a
// nested sequence or animation elements, is set on the built step afterwards.
struct StepSpec {
    Type type;
    float delay = 0.0f;
    const char* label = "";
    // While this is false the condition is ignored, so a row that names only a type runs even
    // though its condition defaults to false.
    bool conditional = false;
    bool condition = false;
    // A conditional step runs when condition and invert differ: false with true runs, while false
    // with false and true with true skip.
    bool invert = false;
};

class SequenceTest : public ::testing::Test {
protected:
    // Each call creates its own game object, so one test can hold several sequences at once. They
    // all report into the same raised list.
    QV_Sequence& MakeSequence(const std::vector<StepSpec>& specs, bool unscaled = false) {
        auto& seq = w.CreateGameObject("Sequence").AddComponent<QV_Sequence>();
        seq.useUnscaledTime = unscaled;
        for (const StepSpec& spec : specs) {
            QV_Sequence::Step step;
            step.type = spec.type;
            step.delay.value = spec.delay;
            step.conditional = spec.conditional;
            step.condition.value = spec.condition;
            step.invertCondition = spec.invert;
            // The listener captures its own copy of the text, so it doesn't depend on the spec row
            // after this function returns.
            std::string label = spec.label;
            // The frame count is the world's total, not counted from Play. Tests that don't start
            // at frame 0 must subtract their start frame or expect absolute numbers.
            step.onStep.AddListener([this, label] { raised.emplace_back(label, w.time().frameCount); });
            seq.steps.push_back(std::move(step));
        }
        return seq;
    }

    // Declared before the world, so it is built first and destroyed last, and covers the world's
    // whole life.
    engine::test::LogCapture log;
    engine::World w;
    Raised raised;
};

// All cases run in the fixture's one world. Expected frames count from Play at 0.05 s each: a
// delay of 0.1 s ends in frame 2, and a following delay of 0.2 s takes four more, giving frame 6.
// A delay step of 0.1 s ends in frame 2 and the event after it runs in frame 3.
TEST_F(SequenceTest, StepTimingInFrames) {
    struct Case {
        const char* name;
        std::vector<StepSpec> steps;
        bool unscaled;
        float timeScale;
        /// Continue is called after this frame; -1 never.
        int continueAfter;
        // Frames relative to Play. An empty list means that no listener may run within the 12
        // frames.
        Raised expected;
    };
    const Case cases[] = {
        {"two events without delay: the frame after Play, then one frame later",
         {{Type::Event, 0.0f, "a"}, {Type::Event, 0.0f, "b"}},
         false,
         1.0f,
         -1,
         {{"a", 1}, {"b", 2}}},
        {"delays wait on game time",
         {{Type::Event, 0.1f, "a"}, {Type::Event, 0.2f, "b"}},
         false,
         1.0f,
         -1,
         {{"a", 2}, {"b", 6}}},
        {"game-time delays stand still at time scale 0",
         {{Type::Event, 0.1f, "a"}, {Type::Event, 0.2f, "b"}},
         false,
         0.0f,
         -1,
         {}},
        {"real-time delays go on at time scale 0",
         {{Type::Event, 0.1f, "a"}, {Type::Event, 0.2f, "b"}},
         true,
         0.0f,
         -1,
         {{"a", 2}, {"b", 6}}},
        {"a delay step only waits", {{Type::Delay, 0.1f, "x"}, {Type::Event, 0.0f, "a"}}, false, 1.0f, -1, {{"a", 3}}},
        {"a false condition skips its step at once",
         {{Type::Event, 0.0f, "skipped", true, false, false}, {Type::Event, 0.0f, "a"}},
         false,
         1.0f,
         -1,
         {{"a", 1}}},
        {"false exclusive-or an inverted condition runs the step",
         {{Type::Event, 0.0f, "a", true, false, true}},
         false,
         1.0f,
         -1,
         {{"a", 1}}},
        {"a true condition inverted skips", {{Type::Event, 0.0f, "skipped", true, true, true}}, false, 1.0f, -1, {}},
        {"wait for continue: the next step starts in the frame the flag is found cleared",
         {{Type::WaitForContinue}, {Type::Event, 0.0f, "a"}},
         false,
         1.0f,
         3,
         {{"a", 5}}},
        {"without continue the sequence waits for good",
         {{Type::WaitForContinue}, {Type::Event, 0.0f, "a"}},
         false,
         1.0f,
         -1,
         {}},
        {"end stops the sequence, continued or not",
         {{Type::WaitForContinue}, {Type::End}, {Type::Event, 0.0f, "a"}},
         false,
         1.0f,
         2,
         {}},
        {"end stops it without continue",
         {{Type::WaitForContinue}, {Type::End}, {Type::Event, 0.0f, "a"}},
         false,
         1.0f,
         -1,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        raised.clear();
        // Set for every case, because a scale of 0 left by the previous one would freeze the
        // game-time delays.
        w.SetTimeScale(c.timeScale);
        QV_Sequence& seq = MakeSequence(c.steps, c.unscaled);
        const int64_t start = w.time().frameCount;
        seq.Play();
        for (int frame = 1; frame <= 12; ++frame) {
            w.Step(0.05);
            // Runs after the frame's update, so the sequence can't notice it before the next
            // frame. With 3 here, the event behind the wait is raised in frame 5.
            if (frame == c.continueAfter) seq.Continue();
        }
        // Rewrites the recorded pairs in place from world frames to frames since Play.
        for (auto& [label, frame] : raised) frame -= start;
        EXPECT_EQ(raised, c.expected);
        // Some cases leave a sequence waiting for good. Its object is destroyed and one more frame
        // run before the next case takes its start frame.
        w.Destroy(seq.gameObject());
        w.Step(0.05);
    }
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(SequenceTest, NestedSequencesRunInsideTheOuterPlaybackWithTheirOwnContinue) {
    QV_Sequence& inner = MakeSequence({{Type::Event, 0.0f, "b"}, {Type::WaitForContinue}, {Type::Event, 0.0f, "c"}});
    QV_Sequence& outer = MakeSequence({{Type::Event, 0.0f, "a"}, {Type::Sequence}, {Type::Event, 0.0f, "d"}});
    // StepSpec has no field for the nested sequence, so it is linked here, before Play reaches the
    // step.
    outer.steps[1].sequence = &inner;
    outer.Play();
    w.RunFor(0.2, 0.05);
    // The nested step costs a frame of its own: a in frame 1, the sequence step in 2, b in 3. The
    // inner playback then waits, which also holds back d.
    EXPECT_EQ(raised, (Raised{{"a", 1}, {"b", 3}}));
    outer.Continue();  // the outer component is not the one waiting
    w.RunFor(0.2, 0.05);
    EXPECT_EQ(raised.size(), 2u);
    // Called after frame 8, so c follows in frame 10, the same two-frame distance as in the timing
    // table, and the outer sequence goes on with d one frame later.
    inner.Continue();
    w.RunFor(0.2, 0.05);
    EXPECT_EQ(raised, (Raised{{"a", 1}, {"b", 3}, {"c", 10}, {"d", 11}}));
}

TEST_F(SequenceTest, PlayRestartsAndDisablingEndsThePlayback) {
    QV_Sequence& seq = MakeSequence({{Type::Event, 0.1f, "a"}, {Type::Event, 0.1f, "b"}});
    seq.Play();
    w.Step(0.05);
    seq.Play();
    w.RunFor(0.2, 0.05);
    // The second Play came after frame 1, so the 0.1 s delay starts over and a is raised in frame
    // 3 instead of 2. A single a shows that the first playback did not carry on beside the new
    // one.
    EXPECT_EQ(raised, (Raised{{"a", 3}, {"b", 5}}));

    raised.clear();
    seq.Play();
    w.RunFor(0.1, 0.05);
    // Played again at frame 5, a comes in frame 7. b would be due in frame 9, but enabling the
    // component again does not resume the playback.
    seq.SetEnabled(false);
    seq.SetEnabled(true);
    w.RunFor(0.3, 0.05);
    EXPECT_EQ(raised, (Raised{{"a", 7}}));
}

// The flag is raised when the wait step is reached, so an earlier Continue has nothing to clear
// and is not remembered.
TEST_F(SequenceTest, AContinueBeforeTheWaitIsLost) {
    QV_Sequence& seq = MakeSequence({{Type::Event, 0.0f, "a"}, {Type::WaitForContinue}, {Type::Event, 0.0f, "b"}});
    seq.Play();
    seq.Continue();
    w.RunFor(0.3, 0.05);
    EXPECT_EQ(raised, (Raised{{"a", 1}}));
    EXPECT_TRUE(seq.waitForContinue);
}

TEST_F(SequenceTest, AnimationStepsPopTheirElementsInOrder) {
    // The object stays inactive until both components are on it, so the first enable already finds
    // the canvas group.
    auto make = [&](const char* name, bool active) {
        engine::GameObject& go = w.CreateGameObject(name);
        go.SetActive(false);
        auto& anim = go.AddComponent<QV_UtilityAnimations>();
        go.AddComponent<engine::CanvasGroup>();
        if (active) go.SetActive(true);
        return &anim;
    };
    QV_UtilityAnimations* shown = make("Shown", true);
    QV_UtilityAnimations* hidden = make("Hidden", false);
    // Lets the pop-in that Shown plays on enable finish, so that only the sequence moves it from
    // here on.
    w.RunFor(0.5, 0.05);
    QV_Sequence& seq = MakeSequence({{Type::UtilityAnimations, 0.1f}});
    seq.steps[0].animationObjects = {{shown, UtilityAnimationMode::PopOut}, {hidden, UtilityAnimationMode::PopIn}};
    seq.Play();
    w.Step(0.05);
    // One frame is 0.05 s of the 0.1 s delay, so nothing may have started yet.
    EXPECT_FALSE(hidden->gameObject().activeSelf());
    w.Step(0.05);
    EXPECT_TRUE(hidden->gameObject().activeSelf());
    // Both elements start in the same frame: the pop-out blocks input at once, while the pop-in
    // gives it back only when it ends.
    EXPECT_FALSE(shown->GetComponent<engine::CanvasGroup>()->interactable);
    w.RunFor(0.3, 0.05);
    EXPECT_FALSE(shown->gameObject().activeSelf());
    EXPECT_TRUE(hidden->GetComponent<engine::CanvasGroup>()->interactable);
}

}  // namespace
}  // namespace Quorvel::Utility
