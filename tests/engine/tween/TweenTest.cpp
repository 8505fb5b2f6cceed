/*
 * Pins down the life of a single tween: when it reads its start, which value a frame shows, and in
 * what order update, completion and kill callbacks run. A probe creates linear float tweens and
 * logs their values and callbacks with frame numbers, and the tests step a World and compare those
 * logs. A tween that finishes runs its completion and then its kill callback, while one killed
 * without completion runs the kill callback alone. Further tests cover loops, delays, other value
 * types, lookup by id or target, destroyed objects, stale handles and throwing callbacks.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "tests/support/TestLog.h"

namespace engine {
namespace {

using Trace = std::vector<std::string>;
using Values = std::vector<float>;

/// A float that tweens write, with a trace of every callback and the frame it came in.
struct Probe {
    explicit Probe(World& w) : world(w) {}
    // Held by reference, so the world must outlive the probe's use; the tests declare it first.
    World& world;
    float value = 0.0f;
    Values seen;
    Trace trace;

    // The callbacks capture this, so the probe must stay at its address while the tween lives. The
    // linear ease makes expected values plain fractions of the duration.
    TweenHandle To(float end, float duration) {
        return Tween::To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear)
            .OnUpdate([this] { seen.push_back(value); })
            .OnComplete([this] { Note("complete"); })
            .OnKill([this] { Note("kill"); });
    }
    void Note(const std::string& what) { trace.push_back(what + "@" + std::to_string(world.time().frameCount)); }
};

void ExpectValues(const Values& actual, const Values& expected) {
    // A fatal assertion leaves this helper, which keeps the loop from indexing past the shorter
    // list. The calling test continues.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "at " << i;
}

TEST(Tween, CompletionRunsAfterTheLastUpdateInTheSameFrame) {
    World w;
    Probe p(w);
    // Adding 0.5 rounds before the cast; a value of 0.99999 would otherwise be noted as 0.
    p.To(3.0f, 0.3f).OnUpdate([&] { p.Note("update " + std::to_string(static_cast<int>(p.value + 0.5f))); });
    w.RunFor(1.0, 0.1);
    EXPECT_EQ(p.trace, (Trace{"update 1@1", "update 2@2", "update 3@3", "complete@3", "kill@3"}));
    EXPECT_FLOAT_EQ(p.value, 3.0f);
}

TEST(Tween, ATweenMadeDuringAFrameAdvancesFromTheNextFrame) {
    World w;
    Probe p(w);
    w.Step(0.1);
    // Created after frame 1, the tween owes nothing for the time already passed: frame 2 brings it
    // to 0.5 and frame 3 to its end.
    p.To(1.0f, 0.2f);
    w.Step(0.1);
    w.Step(0.1);
    ExpectValues(p.seen, {0.5f, 1.0f});
    EXPECT_EQ(p.trace, (Trace{"complete@3", "kill@3"}));
}

TEST(Tween, TimeScaleZeroFreezesScaledTweensButNotUnscaledOnes) {
    World w;
    Probe scaled(w);
    Probe unscaled(w);
    scaled.To(1.0f, 0.4f);
    unscaled.To(1.0f, 0.4f).SetUpdate(true);
    w.SetTimeScale(0.0f);
    w.RunFor(0.4, 0.1);
    EXPECT_FLOAT_EQ(scaled.value, 0.0f);
    EXPECT_FLOAT_EQ(unscaled.value, 1.0f);
    EXPECT_EQ(unscaled.trace, (Trace{"complete@4", "kill@4"}));
    // At half speed 0.4 s of frames count as 0.2 s, half of the scaled tween's duration. The
    // frozen time before is not made up for.
    w.SetTimeScale(0.5f);
    w.RunFor(0.4, 0.1);
    EXPECT_NEAR(scaled.value, 0.5f, 1e-5f);
}

TEST(Tween, AKilledTweenNeverCallsItsCompletion) {
    World w;
    Probe p(w);
    TweenHandle h = p.To(1.0f, 0.4f);
    w.Step(0.1);
    // The kill callback runs inside this call, which is why its entry carries frame 1. The value
    // keeps the quarter it had reached.
    h.Kill();
    EXPECT_FALSE(h.IsActive());
    w.RunFor(1.0, 0.1);
    EXPECT_EQ(p.trace, Trace{"kill@1"});
    EXPECT_NEAR(p.value, 0.25f, 1e-5f);
}

TEST(Tween, KillWithCompletionJumpsToTheEndFirst) {
    World w;
    Probe p(w);
    TweenHandle h = p.To(1.0f, 0.4f).SetLoops(3, LoopType::Yoyo);
    w.Step(0.1);
    // The jump covers the remaining loops, not just the current pass, and both callbacks run
    // before the call returns.
    h.Kill(true);
    EXPECT_FLOAT_EQ(p.value, 1.0f);  // three yoyo loops end at the far value
    EXPECT_EQ(p.trace, (Trace{"complete@1", "kill@1"}));
}

TEST(Tween, KillingItselfInItsLastUpdateSkipsTheCompletion) {
    World w;
    Probe p(w);
    // Declared ahead of the tween because the callback captures the handle by reference and uses
    // it once it has been assigned.
    TweenHandle h;
    h = p.To(1.0f, 0.2f).OnUpdate([&] {
        // This happens in frame 2, where the tween also reaches its end. After the update callback
        // the tween must notice that it was killed, or it would still complete.
        if (p.value >= 1.0f) h.Kill();
    });
    w.RunFor(0.5, 0.1);
    EXPECT_EQ(p.trace, Trace{"kill@2"});
}

TEST(Tween, LoopsPlayEveryFrameValueAndEndOnTheRightValue) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        Values values;  // 0 to 1 over 0.2 s, linear, at 0.1 s frames
    };
    // A frame that lands on a loop boundary shows the start of the next pass: restart gives 0 at
    // 0.2 s, not 1. The last boundary shows the end value instead. Incremental loops begin where
    // the previous pass ended, so the second runs from 1 to 2.
    const Case cases[] = {
        {"restart twice", 2, LoopType::Restart, {0.5f, 0.0f, 0.5f, 1.0f}},
        {"yoyo twice ends at the start", 2, LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f}},
        {"yoyo four times ends at the start", 4, LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f, 0.5f, 0.0f}},
        {"yoyo three times ends at the end", 3, LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f}},
        {"incremental twice", 2, LoopType::Incremental, {0.5f, 1.0f, 1.5f, 2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Probe p(w);
        p.To(1.0f, 0.2f).SetLoops(c.loops, c.type);
        w.RunFor(2.0, 0.1);
        ExpectValues(p.seen, c.values);
        EXPECT_FLOAT_EQ(p.value, c.values.back());
        // One completion and one kill, however many loops were played.
        EXPECT_EQ(p.trace.size(), 2u);
    }
}

TEST(Tween, InfiniteLoopsRunUntilKilled) {
    World w;
    Probe p(w);
    TweenHandle h = p.To(1.0f, 0.2f).SetLoops(-1, LoopType::Yoyo);
    // Ten seconds are 50 passes of 0.2 s, an even number, so the value is back at the start. The
    // wider tolerance leaves room for rounding built up over 100 frames.
    w.RunFor(10.0, 0.1);
    EXPECT_TRUE(h.IsActive());
    EXPECT_TRUE(p.trace.empty());
    EXPECT_NEAR(p.value, 0.0f, 1e-4f);
    h.Kill();
    EXPECT_EQ(p.trace, Trace{"kill@100"});
}

TEST(Tween, DelayPassesBeforeTheStartValueIsRead) {
    World w;
    Probe p(w);
    // Time left over from the delay counts for the tween: frame 2 ends at 0.2 s, 0.05 s past the
    // delay, so the value is 0.5 + 0.5 * 0.25 = 0.625. Frame 4 goes beyond the end and stops at 1.
    p.To(1.0f, 0.2f).SetDelay(0.15f);
    w.Step(0.1);
    EXPECT_TRUE(p.seen.empty());
    p.value = 0.5f;  // changed during the delay: the tween starts from here
    w.Step(0.1);
    w.Step(0.1);
    w.Step(0.1);
    ExpectValues(p.seen, {0.625f, 0.875f, 1.0f});
    EXPECT_EQ(p.trace, (Trace{"complete@4", "kill@4"}));
}

TEST(Tween, RelativeAndFromValues) {
    struct Case {
        const char* name;
        void (*setup)(TweenHandle&);
        float atOnce;
        float end;
    };
    // The value starts at 5 and the tween is created with end 3. From writes its value
    // immediately, before a frame runs, and turns the current 5 into the end. With SetRelative the
    // given number is an offset: 5 + 3 = 8 as an end, 5 - 1 = 4 as a start.
    const Case cases[] = {
        {"relative end adds to the start", [](TweenHandle& h) { h.SetRelative(); }, 5.0f, 8.0f},
        {"from a value to the current one", [](TweenHandle& h) { h.From(2.0f); }, 2.0f, 5.0f},
        {"from the given end to the current one", [](TweenHandle& h) { h.From(); }, 3.0f, 5.0f},
        {"relative from", [](TweenHandle& h) { h.SetRelative().From(-1.0f); }, 4.0f, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Probe p(w);
        p.value = 5.0f;
        TweenHandle h = p.To(3.0f, 0.2f);
        c.setup(h);
        EXPECT_FLOAT_EQ(p.value, c.atOnce);
        w.RunFor(0.5, 0.1);
        EXPECT_FLOAT_EQ(p.value, c.end);
    }
}

TEST(Tween, FromOfTheWrongTypeIsRefused) {
    World w;
    Probe p(w);
    TweenHandle h = p.To(3.0f, 0.2f);
    test::LogCapture log;
    // The probe's tween holds floats, so a vector is turned down with an error and the value is
    // left alone.
    h.From(Vector3::one());
    EXPECT_TRUE(log.Contains("not a tween of that type", LogLevel::Error));
    EXPECT_FLOAT_EQ(p.value, 0.0f);
}

TEST(Tween, IntegersRoundAndReachTheirEnd) {
    World w;
    int amount = 10;
    std::vector<int> seen;
    Tween::To<int>([&] { return amount; }, [&](int v) { amount = v; }, 0, 1.0f)
        .SetEase(Ease::Linear)
        .OnUpdate([&] { seen.push_back(amount); });
    w.RunFor(1.0, 0.25);
    // The exact values are 7.5, 5, 2.5 and 0. Halves round up here; truncation would give 7 and 2.
    EXPECT_EQ(seen, (std::vector<int>{8, 5, 3, 0}));
}

TEST(Tween, VectorColourAndRotationValues) {
    World w;
    Vector2 v2;
    Vector3 v3;
    Vector4 v4;
    Color c = Color::white();
    Quaternion q;
    Tween::To<Vector2>([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2{2, 4}, 1.0f).SetEase(Ease::Linear);
    Tween::To<Vector3>([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3{2, 4, 6}, 1.0f).SetEase(Ease::Linear);
    Tween::To<Vector4>([&] { return v4; }, [&](Vector4 v) { v4 = v; }, Vector4{2, 4, 6, 8}, 1.0f).SetEase(Ease::Linear);
    Tween::To<Color>([&] { return c; }, [&](Color v) { c = v; }, Color::red(), 1.0f).SetEase(Ease::Linear);
    Tween::To<Quaternion>([&] { return q; }, [&](Quaternion v) { q = v; }, Quaternion::Euler(0, 90, 0), 1.0f)
        .SetEase(Ease::Linear);
    w.RunFor(0.5, 0.25);
    EXPECT_EQ(v2, (Vector2{1, 2}));
    EXPECT_EQ(v3, (Vector3{1, 2, 3}));
    EXPECT_EQ(v4, (Vector4{1, 2, 3, 4}));
    // From white to red, green and blue fall from 1 to 0 while red and alpha stay at 1.
    EXPECT_EQ(c, (Color{1, 0.5f, 0.5f, 1}));
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(0, 45, 0)), 0.0f, 0.05f);
    w.RunFor(0.5, 0.25);
    EXPECT_EQ(c, Color::red());
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(0, 90, 0)), 0.0f, 0.05f);
}

TEST(Tween, KillByIdAndByTarget) {
    World w;
    auto& ship = w.CreateGameObject("Ship");
    Probe a(w), b(w), c(w);
    a.To(1.0f, 1.0f).SetId("Drill_Rotation_ID");
    // One tween is tied to the object and the next to its transform, so that killing by object can
    // be seen to reach both.
    b.To(1.0f, 1.0f).SetTarget(ship);
    c.To(1.0f, 1.0f).SetTarget(ship.transform());
    TweenHandle other = Tween::Scale(w.CreateGameObject("Other").transform(), 2.0f, 1.0f);
    EXPECT_EQ(Tween::Kill("Drill_Rotation_ID"), 1);
    // No step has run yet, hence frame 0.
    EXPECT_EQ(a.trace, Trace{"kill@0"});
    EXPECT_TRUE(Tween::IsTweening(ship));
    // The object stands for the tweens of its components too.
    EXPECT_EQ(Tween::Kill(ship, true), 2);
    EXPECT_EQ(b.trace, (Trace{"complete@0", "kill@0"}));
    EXPECT_FLOAT_EQ(c.value, 1.0f);
    EXPECT_FALSE(Tween::IsTweening(ship));
    EXPECT_TRUE(other.IsActive());
}

TEST(Tween, PauseAndPlayById) {
    World w;
    Probe p(w);
    TweenHandle h = p.To(1.0f, 0.4f).SetId("pulse");
    EXPECT_EQ(Tween::Pause("pulse"), 1);
    // Time spent paused does not count. After Play one frame gives 0.1 / 0.4 = 0.25, as if the
    // tween had just begun.
    w.RunFor(0.3, 0.1);
    EXPECT_FALSE(h.IsPlaying());
    EXPECT_TRUE(p.seen.empty());
    EXPECT_EQ(Tween::Play("pulse"), 1);
    w.Step(0.1);
    ExpectValues(p.seen, {0.25f});
}

TEST(Tween, ALinkedObjectsDestructionKillsTheTweenWithoutCompletion) {
    World w;
    auto& owner = w.CreateGameObject("Owner");
    Probe p(w);
    // The tween writes the probe and not the owner, so this link is what ties its life to the
    // object.
    TweenHandle h = p.To(1.0f, 1.0f).SetLink(owner);
    w.Step(0.1);
    w.Destroy(owner);
    w.RunFor(1.0, 0.1);
    EXPECT_FALSE(h.IsActive());
    // Destroyed at the end of frame 2; the tween finds out in frame 3.
    EXPECT_EQ(p.trace, Trace{"kill@3"});
}

TEST(Tween, ADestroyedTransformEndsItsTweens) {
    World w;
    auto& go = w.CreateGameObject("Panel");
    bool completed = false;
    // No link is set here: a tween made for a transform ends by itself when that transform is
    // destroyed.
    TweenHandle h = Tween::Scale(go.transform(), 0.0f, 1.0f).OnComplete([&] { completed = true; });
    w.Step(0.1);
    w.Destroy(go);
    w.RunFor(1.0, 0.1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(completed);
}

TEST(Tween, HandlesAreWeak) {
    World w;
    Probe p(w);
    TweenHandle h = p.To(1.0f, 0.1f);
    // A copy refers to the same tween, so both handles turn inactive when it finishes.
    TweenHandle copy = h;
    w.Step(0.1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(copy.IsActive());
    copy.SetDelay(1.0f).Kill(true);  // does nothing
    EXPECT_EQ(p.trace, (Trace{"complete@1", "kill@1"}));
    EXPECT_FALSE(TweenHandle().IsActive());
    // An empty handle accepts chained calls too, so callers need not check it first.
    TweenHandle().SetEase(Ease::OutBack).Kill();
}

TEST(Tween, ThrowingCallbacksAreLoggedAndOtherTweensGoOn) {
    World w;
    Probe good(w);
    float bad = 0.0f;
    test::LogCapture log;
    // The setter throws in the first frame. Three frames run but the error is logged once, so the
    // tween is dropped instead of tried again. Its id appears in the message.
    Tween::To<float>([&] { return bad; }, [](float) { throw std::runtime_error("setter broke"); }, 1.0f, 0.2f)
        .SetId("broken");
    Tween::To<float>([&] { return bad; }, [&](float v) { bad = v; }, 1.0f, 0.1f)
        .OnComplete([] { throw std::runtime_error("completion broke"); });
    good.To(1.0f, 0.2f);
    w.RunFor(0.3, 0.1);
    EXPECT_EQ(log.Count("setter broke", LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("'broken'", LogLevel::Error));
    EXPECT_EQ(log.Count("completion broke", LogLevel::Error), 1);
    EXPECT_FLOAT_EQ(good.value, 1.0f);
    // The two tweens that threw must not stay registered, and neither does the one that finished
    // normally.
    EXPECT_EQ(w.GetSystem<TweenSystem>()->ActiveCount(), 0u);
}

TEST(Tween, DelayedCallAndValue) {
    World w;
    int calls = 0;
    Values seen;
    Tween::DelayedCall(1.0f, [&] { ++calls; });
    Tween::Value(0.0f, 10.0f, 0.5f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    // Nine frames reach 0.9 s, one short of the delayed call. The value tween has ended by then,
    // having moved 10 * 0.1 / 0.5 = 2 per frame.
    w.RunFor(0.9, 0.1);
    EXPECT_EQ(calls, 0);
    w.Step(0.1);
    EXPECT_EQ(calls, 1);
    ExpectValues(seen, {2, 4, 6, 8, 10});
}

TEST(Tween, ZeroDurationCompletesInItsFirstFrame) {
    World w;
    Probe p(w);
    // With no duration there is no fraction of progress to compute. The tween waits for its first
    // frame, then goes straight to its end and runs both callbacks once.
    p.To(4.0f, 0.0f);
    w.Step(0.1);
    EXPECT_FLOAT_EQ(p.value, 4.0f);
    EXPECT_EQ(p.trace, (Trace{"complete@1", "kill@1"}));
}

}  // namespace
}  // namespace engine
