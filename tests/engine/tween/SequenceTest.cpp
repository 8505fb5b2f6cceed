/*
 * Exercises sequences, which place tweens, pauses, callbacks and other sequences on one timeline
 * that a World advances frame by frame. The fixture's tweens write its two floats, and completions
 * leave entries such as "a@2" in a shared trace, so one comparison checks both the order of events
 * and the frame they fell in. Frames last 0.1 s throughout, which makes a time on the timeline ten
 * times smaller than its frame number. Sequences are built before the first step and then run,
 * killed or completed early.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "tests/support/TestLog.h"

namespace engine {
namespace {

using Trace = std::vector<std::string>;

struct SequenceTest : ::testing::Test {
    World w;
    Trace trace;
    float a = 0.0f;
    float b = 0.0f;

    // The first step counts as frame 1, so an event at 0.2 s is stamped "@2".
    void Note(const std::string& what) { trace.push_back(what + "@" + std::to_string(w.time().frameCount)); }
    // The tween keeps a reference to value, so the float must outlive it; the fixture's members
    // do. The name is copied into the callback, since the argument may be a temporary.
    TweenHandle Linear(float& value, float end, float duration, const std::string& name) {
        return Tween::To<float>([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear)
            .OnComplete([this, name] { Note(name); });
    }
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksPlaceItemsOnOneTimeline) {
    // Join starts b together with a at 0, and the interval then follows the longer of the two: 0.4
    // + 0.2 puts the appended callback at 0.6 s, frame 6. InsertCallback uses an absolute time and
    // leaves the end of the timeline where it was.
    SequenceHandle s = Tween::Sequence();
    s.AppendCallback([this] { Note("begin"); })
        .Append(Linear(a, 1.0f, 0.2f, "a"))
        .Join(Linear(b, 1.0f, 0.4f, "b"))
        .AppendInterval(0.2f)
        .AppendCallback([this] { Note("after interval"); })
        .InsertCallback(0.3f, [this] { Note("inserted"); })
        .OnComplete([this] { Note("sequence"); });
    w.Step(0.1);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.25f);
    w.RunFor(1.0, 0.1);
    EXPECT_EQ(trace, (Trace{"begin@1", "a@2", "inserted@3", "b@4", "after interval@6", "sequence@6"}));
}

TEST_F(SequenceTest, EachTweenReadsItsStartWhenTheSequenceReachesIt) {
    SequenceHandle s = Tween::Sequence();
    // Both tweens write the same float. Had the second read its start when it was created, it
    // would run from 0 and show 1.5 in frame 3.
    s.Append(Linear(a, 1.0f, 0.2f, "up")).Append(Linear(a, 3.0f, 0.2f, "on"));
    std::vector<float> seen;
    s.OnUpdate([&] { seen.push_back(a); });
    w.RunFor(0.4, 0.1);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FLOAT_EQ(seen[1], 1.0f);
    EXPECT_FLOAT_EQ(seen[2], 2.0f);  // from 1 (where the first ended) towards 3
    EXPECT_FLOAT_EQ(seen[3], 3.0f);
}

TEST_F(SequenceTest, InsertAtAGivenTime) {
    SequenceHandle s = Tween::Sequence();
    // The later item is inserted first, to show that times and not the order of calls decide when
    // items play.
    s.Insert(0.2f, Linear(a, 1.0f, 0.2f, "late")).Insert(0.0f, Linear(b, 1.0f, 0.1f, "early"));
    w.RunFor(0.5, 0.1);
    EXPECT_EQ(trace, (Trace{"early@1", "late@4"}));
}

TEST_F(SequenceTest, KillingTheSequenceStopsItsTweensWithoutCompletion) {
    SequenceHandle s = Tween::Sequence();
    TweenHandle first = Linear(a, 1.0f, 0.4f, "a");
    s.Append(first).OnComplete([this] { Note("sequence"); });
    w.Step(0.1);
    s.Kill();
    // The kill reaches the tween inside the sequence at once, without waiting for a frame. The
    // value stays where one frame left it: 0.1 / 0.4 = 0.25.
    EXPECT_FALSE(first.IsActive());
    w.RunFor(1.0, 0.1);
    EXPECT_TRUE(trace.empty());
    EXPECT_FLOAT_EQ(a, 0.25f);
}

TEST_F(SequenceTest, CompletingTheSequencePlaysEverythingToTheEnd) {
    SequenceHandle s = Tween::Sequence();
    s.Append(Linear(a, 1.0f, 0.4f, "a")).AppendCallback([this] { Note("cb"); }).Append(Linear(b, 2.0f, 0.4f, "b"));
    s.OnComplete([this] { Note("sequence"); });
    w.Step(0.1);
    // The rest of the timeline plays inside this call, so the entries carry frame 1. Their order
    // still follows the timeline, with the sequence's own completion last.
    s.Complete();
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 2.0f);
    EXPECT_EQ(trace, (Trace{"a@1", "cb@1", "b@1", "sequence@1"}));
}

TEST_F(SequenceTest, LoopsReplayTheTimeline) {
    SequenceHandle s = Tween::Sequence();
    int callbacks = 0;
    // The appended tween completes once per pass, at 0.2, 0.4 and 0.6 s, while the sequence
    // completes once after the third pass.
    s.AppendCallback([&] { ++callbacks; }).Append(Linear(a, 1.0f, 0.2f, "a")).SetLoops(3);
    s.OnComplete([this] { Note("sequence"); });
    w.RunFor(1.0, 0.1);
    EXPECT_EQ(callbacks, 3);
    EXPECT_EQ(trace, (Trace{"a@2", "a@4", "a@6", "sequence@6"}));
    EXPECT_FLOAT_EQ(a, 1.0f);
}

TEST_F(SequenceTest, YoyoSequenceEndsWhereItBegan) {
    SequenceHandle s = Tween::Sequence();
    s.Append(Linear(a, 1.0f, 0.2f, "a")).Append(Linear(b, 1.0f, 0.2f, "b")).SetLoops(2, LoopType::Yoyo);
    w.RunFor(0.4, 0.1);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    // At 0.5 s the timeline is 0.1 s into its way back, so the item that played last, b, is undone
    // first.
    w.Step(0.1);
    EXPECT_FLOAT_EQ(b, 0.5f);
    w.RunFor(0.3, 0.1);
    EXPECT_FLOAT_EQ(a, 0.0f);
    EXPECT_FLOAT_EQ(b, 0.0f);
}

TEST_F(SequenceTest, DelayedSequenceOnUnscaledTimePlaysAtTimeScaleZero) {
    SequenceHandle s = Tween::Sequence();
    // The settings on the sequence govern the tween inside it: 0.1 s of delay plus 0.2 s of play
    // ends in frame 3 even though scaled time stands still.
    s.Append(Linear(a, 1.0f, 0.2f, "a")).SetDelay(0.1f).SetUpdate(true);
    w.SetTimeScale(0.0f);
    w.RunFor(0.3, 0.1);
    EXPECT_EQ(trace, Trace{"a@3"});
}

TEST_F(SequenceTest, ATweenCanSitInOneSequenceOnly) {
    SequenceHandle s1 = Tween::Sequence();
    SequenceHandle s2 = Tween::Sequence();
    TweenHandle t = Linear(a, 1.0f, 0.2f, "a");
    s1.Append(t);
    test::LogCapture log;
    // The second append is refused with an error and t stays in s1, so it completes once. The
    // empty s2 must not linger as active either.
    s2.Append(t);
    EXPECT_TRUE(log.Contains("in a sequence", LogLevel::Error));
    w.RunFor(0.5, 0.1);
    EXPECT_EQ(trace, Trace{"a@2"});
    EXPECT_EQ(w.GetSystem<TweenSystem>()->ActiveCount(), 0u);
}

TEST_F(SequenceTest, NestedSequences) {
    SequenceHandle inner = Tween::Sequence();
    inner.Append(Linear(a, 1.0f, 0.2f, "a")).AppendCallback([this] { Note("inner end"); });
    SequenceHandle outer = Tween::Sequence();
    // The inner sequence fills 0.1 to 0.3 s of the outer one. Its closing callback fires in frame
    // 3, after the completion of a, and b follows until frame 4.
    outer.AppendInterval(0.1f).Append(inner).Append(Linear(b, 1.0f, 0.1f, "b"));
    w.RunFor(1.0, 0.1);
    EXPECT_EQ(trace, (Trace{"a@3", "inner end@3", "b@4"}));
}

}  // namespace
}  // namespace engine
