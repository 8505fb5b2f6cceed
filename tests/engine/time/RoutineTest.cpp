/*
 * Checks coroutines that components run across frames: when they resume, what ends them and
 * whether their memory is freed. A test component offers routines that mark their progress with
 * the current frame, and guards inside them count the coroutine frames destroyed. StartRoutine
 * runs a routine up to its first wait, and each World step then resumes those whose wait is over.
 * Routines end by finishing, throwing, being stopped, or losing their object through deactivation,
 * destruction or the end of the World.
 */
#include "engine/time/Routine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/time/RoutineSystem.h"
#include "tests/support/TestLog.h"

namespace engine {
namespace {

using Trace = std::vector<std::string>;
using Frames = std::vector<int64_t>;

/// Counts frames freed: a routine's locals are destroyed with its frame.
struct FrameGuard {
    // The counter is reached by pointer from inside a coroutine frame, so it must outlive every
    // routine that holds a guard on it.
    int* freed;
    explicit FrameGuard(int* counter) : freed(counter) {}
    // A copy would add to the counter a second time for the same coroutine frame.
    FrameGuard(const FrameGuard&) = delete;
    ~FrameGuard() { ++*freed; }
};

// Holds the routines under test and their record. Entry i of the trace was marked in the frame
// stored at entry i of the other list.
class Runner : public Component {
public:
    Trace trace;
    Frames frames;
    int freed = 0;

    void Mark(std::string what) {
        trace.push_back(std::move(what));
        frames.push_back(world().time().frameCount);
    }

    Routine WaitThenMark(float seconds) {
        // The body runs only once the routine is started, so the guard does not exist before then
        // and an unstarted routine does not count as freed.
        FrameGuard guard(&freed);
        Mark("start");
        co_await WaitSeconds(seconds);
        Mark("resumed");
    }
    Routine WaitRealThenMark(float seconds) {
        Mark("start");
        co_await WaitRealSeconds(seconds);
        Mark("resumed");
    }
    // Has no end of its own, so it suits the tests that stop a routine from outside. The wait
    // comes before the mark, so starting it leaves the trace empty.
    Routine EveryFrame() {
        FrameGuard guard(&freed);
        for (;;) {
            co_await NextFrame();
            Mark("tick");
        }
    }
    // The name is taken by value, so it lives in the coroutine frame and is still valid after a
    // wait. With a frameCount of 0 the routine ends without suspending.
    Routine Child(std::string name, int frameCount) {
        Mark(name + ".start");
        for (int i = 0; i < frameCount; ++i) co_await NextFrame();
        Mark(name + ".end");
    }
    Routine Parent() {
        Mark("parent.start");
        co_await Child("a", 2);
        Mark("parent.between");
        co_await Child("b", 0);
        Mark("parent.end");
    }
    // Throws one frame after the start, either directly or through a nested routine that throws
    // one frame later still. Both routines hold a guard, so the number freed tells the two paths
    // apart.
    Routine Thrower(bool inChild) {
        FrameGuard guard(&freed);
        Mark("start");
        co_await NextFrame();
        if (inChild) {
            co_await ThrowingChild();
        } else {
            throw std::runtime_error("broken step");
        }
        Mark("unreachable");
    }
    Routine ThrowingChild() {
        FrameGuard guard(&freed);
        co_await NextFrame();
        throw std::runtime_error("broken child");
    }
};

// The members are initialised in the order they are declared, so the World has to stay first and
// the object before the component added to it.
struct RoutineTest : ::testing::Test {
    World w;
    GameObject& go = w.CreateGameObject("Ship");
    Runner& runner = go.AddComponent<Runner>();
};

TEST_F(RoutineTest, FirstSegmentRunsInsideStartRoutine) {
    // No step has been made, so "start" in the trace must have been marked during this call.
    RoutineHandle h = runner.StartRoutine(runner.WaitThenMark(1.0f));
    EXPECT_EQ(runner.trace, Trace{"start"});
    EXPECT_TRUE(h.IsRunning());
}

TEST_F(RoutineTest, WaitSecondsResumesInTheFirstFrameWhoseScaledTimeReachesTheWait) {
    struct Case {
        const char* name;
        float wait;
        double dt;
        int64_t frame;
    };
    // The wait ends in the first frame that reaches it: 0.5 s at 0.016 s frames is 31.25 frames,
    // so 32. Zero and negative waits still take one frame, and 0.3 s must end in frame 3 although
    // 0.3f is slightly above 0.3.
    const Case cases[] = {
        {"0.3 s at 0.1 s frames", 0.3f, 0.1, 3},
        {"zero lasts one frame", 0.0f, 0.1, 1},
        {"negative lasts one frame", -2.0f, 0.1, 1},
        {"shorter than a frame", 0.05f, 0.1, 1},
        {"1 s at 0.25 s frames", 1.0f, 0.25, 4},
        {"0.5 s at 0.016 s frames", 0.5f, 0.016, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        auto& r = world.CreateGameObject("R").AddComponent<Runner>();
        r.StartRoutine(r.WaitThenMark(c.wait));
        for (int i = 0; i < 100 && r.trace.size() < 2; ++i) world.Step(c.dt);
        // The first entry is 0 because the routine was started before the World's first step.
        EXPECT_EQ(r.frames, (Frames{0, c.frame}));
        EXPECT_EQ(r.freed, 1);
    }
}

TEST_F(RoutineTest, WaitZeroStartedInAFrameResumesInTheNextFrame) {
    // Moves to frame 1 before starting, to show that a zero wait ends in the frame after the
    // start, whatever that frame is.
    w.Step(0.1);
    runner.StartRoutine(runner.WaitThenMark(0.0f));
    w.Step(0.1);
    EXPECT_EQ(runner.frames, (Frames{1, 2}));
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsButNotRealTimeWaits) {
    auto& other = go.AddComponent<Runner>();
    runner.StartRoutine(runner.WaitThenMark(0.2f));
    other.StartRoutine(other.WaitRealThenMark(0.2f));
    w.SetTimeScale(0.0f);
    // Ten frames pass at scale zero. Real time still advances by the full step, so the other
    // component resumes in frame 2, while the scaled wait has its whole 0.2 s left and ends two
    // frames after the scale returns, in frame 12.
    w.RunFor(1.0, 0.1);
    EXPECT_EQ(runner.trace, Trace{"start"});
    EXPECT_EQ(other.frames, (Frames{0, 2}));
    w.SetTimeScale(1.0f);
    w.RunFor(0.2, 0.1);
    EXPECT_EQ(runner.frames, (Frames{0, 12}));
}

TEST_F(RoutineTest, DeactivatedObjectEndsItsRoutinesForGoodButDisablingDoesNot) {
    RoutineHandle h = runner.StartRoutine(runner.EveryFrame());
    w.Step(0.1);
    runner.SetEnabled(false);
    w.Step(0.1);
    // One tick came before disabling and one after, so a disabled component keeps its routines
    // running.
    EXPECT_EQ(runner.trace.size(), 2u);
    go.SetActive(false);
    // Checked without a step in between: deactivation ends the routine and frees its frame at
    // once. Activating the object again must not bring it back, so the trace stays at two entries.
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(runner.freed, 1);
    go.SetActive(true);
    runner.SetEnabled(true);
    w.RunFor(0.5, 0.1);
    EXPECT_EQ(runner.trace.size(), 2u);
}

TEST_F(RoutineTest, DeactivatingAParentEndsTheChildsRoutines) {
    auto& child = w.CreateGameObject("Child", &go).AddComponent<Runner>();
    RoutineHandle h = child.StartRoutine(child.EveryFrame());
    // Only the parent is switched off. The child's own flag is untouched, yet its routine has to
    // end too.
    go.SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(child.freed, 1);
}

TEST_F(RoutineTest, DestroyedObjectFreesItsRoutineFrames) {
    // Uses a local counter because the Runner is destroyed during the test and its own could not
    // be read afterwards.
    int freed = 0;
    // The captures of a coroutine lambda live in the lambda object and not in the coroutine frame,
    // so body has to stay alive while its routines can still run.
    auto body = [&freed]() -> Routine {
        FrameGuard guard(&freed);
        for (;;) co_await NextFrame();
    };
    auto& doomed = w.CreateGameObject("Doomed").AddComponent<Runner>();
    RoutineHandle a = doomed.StartRoutine(body());
    RoutineHandle b = doomed.StartRoutine(body());
    w.Step(0.1);
    w.Destroy(doomed.gameObject());
    // Destroy takes effect during the next step, so the routine still counts as running right
    // after the call.
    EXPECT_TRUE(a.IsRunning());
    w.Step(0.1);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_FALSE(b.IsRunning());
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(w.GetSystem<RoutineSystem>()->RunningCount(), 0u);
}

TEST_F(RoutineTest, StartOnAnInactiveObjectStartsNothing) {
    go.SetActive(false);
    test::LogCapture log;
    // The routine is refused before its first segment, which is why the trace stays empty. The
    // warning names the object.
    RoutineHandle h = runner.StartRoutine(runner.WaitThenMark(0.1f));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(runner.trace.empty());
    EXPECT_TRUE(log.Contains("'Ship'", LogLevel::Warning));
}

TEST_F(RoutineTest, NestedRoutineRunsAtOnceAndTheParentContinuesWhenItEnds) {
    RoutineHandle h = runner.StartRoutine(runner.Parent());
    EXPECT_EQ(runner.trace, (Trace{"parent.start", "a.start"}));
    w.Step(0.1);
    w.Step(0.1);
    // Child "a" waits two frames. When it ends in frame 2 the parent goes on in that same frame,
    // and "b", which has no waits, runs from start to end there without holding the parent up.
    EXPECT_EQ(runner.trace, (Trace{"parent.start", "a.start", "a.end", "parent.between", "b.start", "b.end",
                                   "parent.end"}));
    EXPECT_EQ(runner.frames, (Frames{0, 0, 2, 2, 2, 2, 2}));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, StoppingAParentFreesTheNestedRoutineToo) {
    RoutineHandle h = runner.StartRoutine(runner.Parent());
    w.Step(0.1);
    // One of the two frames "a" waits for has passed. "a.end" never appears afterwards, so the
    // nested routine did not go on without its parent.
    runner.StopRoutine(h);
    EXPECT_FALSE(h.IsRunning());
    w.RunFor(0.5, 0.1);
    EXPECT_EQ(runner.trace, (Trace{"parent.start", "a.start"}));
}

TEST_F(RoutineTest, StoppingAParentWhileItsNestedRoutineWaitsFreesBothFrames) {
    auto child = [](Runner& r) -> Routine {
        FrameGuard guard(&r.freed);
        co_await WaitSeconds(10.0f);
    };
    auto parent = [&child](Runner& r) -> Routine {
        FrameGuard guard(&r.freed);
        co_await child(r);
    };
    RoutineHandle h = runner.StartRoutine(parent(runner));
    w.Step(0.1);
    // Neither guard has gone yet, which shows that both coroutine frames are alive while the inner
    // one waits. Stopping the outer one must free both within the call.
    EXPECT_EQ(runner.freed, 0);
    runner.StopRoutine(h);
    EXPECT_EQ(runner.freed, 2);
}

TEST_F(RoutineTest, StopRoutineAndStopAllRoutines) {
    RoutineHandle a = runner.StartRoutine(runner.EveryFrame());
    RoutineHandle b = runner.StartRoutine(runner.WaitThenMark(5.0f));
    // Stopped before any step, so this routine never ticks and the "start" in the final trace
    // comes from the other one.
    runner.StopRoutine(a);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    runner.StopAllRoutines();
    EXPECT_FALSE(b.IsRunning());
    EXPECT_EQ(runner.freed, 2);
    w.RunFor(1.0, 0.1);
    EXPECT_EQ(runner.trace, Trace{"start"});
}

TEST_F(RoutineTest, AnotherComponentCannotStopTheRoutine) {
    // Sits on the same object on purpose: the right to stop a routine belongs to the component
    // that started it, not to the object.
    auto& other = go.AddComponent<Runner>();
    RoutineHandle a = runner.StartRoutine(runner.EveryFrame());
    test::LogCapture log;
    other.StopRoutine(a);
    EXPECT_TRUE(a.IsRunning());
    EXPECT_EQ(log.Count("another component", LogLevel::Warning), 1);
}

TEST_F(RoutineTest, ARoutineThatStopsItselfEndsAtItsNextSuspension) {
    auto body = [](Runner& r) -> Routine {
        r.Mark("before");
        // Runs while the routine is still inside its first segment. A coroutine may be destroyed
        // only while suspended, so the segment goes on to mark "after", and the routine ends at
        // the co_await below it.
        r.StopAllRoutines();
        r.Mark("after");
        co_await NextFrame();
        r.Mark("never");
    };
    RoutineHandle h = runner.StartRoutine(body(runner));
    EXPECT_FALSE(h.IsRunning());
    w.RunFor(0.3, 0.1);
    EXPECT_EQ(runner.trace, (Trace{"before", "after"}));
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectEndsSafely) {
    auto body = [](Runner& r) -> Routine {
        FrameGuard guard(&r.freed);
        co_await NextFrame();
        // Deactivation normally frees the frame at once, but here the routine is the code being
        // executed. Its frame has to last until the next co_await, where it is freed and the guard
        // counts it.
        r.gameObject().SetActive(false);
        r.Mark("same step goes on");
        co_await NextFrame();
        r.Mark("never");
    };
    runner.StartRoutine(body(runner));
    w.RunFor(0.5, 0.1);
    EXPECT_EQ(runner.trace, Trace{"same step goes on"});
    EXPECT_EQ(runner.freed, 1);
}

TEST_F(RoutineTest, WaitUntilAndWaitWhileAreCheckedFromTheNextFrame) {
    bool open = true;
    int checks = 0;
    auto body = [&](Runner& r) -> Routine {
        co_await WaitUntil([&] {
            ++checks;
            return open;
        });
        r.Mark("until");
        co_await WaitWhile([&] { return open; });
        r.Mark("while");
    };
    runner.StartRoutine(body(runner));
    // The condition is already true, yet it is not looked at during the start. The first check
    // comes in frame 1.
    EXPECT_EQ(checks, 0);
    w.Step(0.1);
    EXPECT_EQ(runner.frames, Frames{1});
    // Frames 2 to 4 pass with the flag still true, so WaitWhile holds. The flag is cleared before
    // frame 5, and the routine resumes there.
    w.RunFor(0.3, 0.1);
    EXPECT_EQ(runner.frames, Frames{1});
    open = false;
    w.Step(0.1);
    EXPECT_EQ(runner.frames, (Frames{1, 5}));
    // A condition that has been met is not asked again, so four more frames leave the count at 1.
    EXPECT_EQ(checks, 1);
}

TEST_F(RoutineTest, NextPhysicsStepResumesOncePerStep) {
    int steps = 0;
    auto body = [&]() -> Routine {
        for (;;) {
            co_await NextPhysicsStep();
            ++steps;
        }
    };
    runner.StartRoutine(body());
    w.Step(0.1);  // five steps of 0.02 s
    EXPECT_EQ(steps, 5);
    // Half a physics step is not enough to resume the routine. The second half is added to it and
    // completes the sixth step.
    w.Step(0.01);
    EXPECT_EQ(steps, 5);
    w.Step(0.01);
    EXPECT_EQ(steps, 6);
}

TEST_F(RoutineTest, AwaitingAHandleWaitsForThatRoutine) {
    RoutineHandle first = runner.StartRoutine(runner.WaitThenMark(0.3f));
    auto body = [](Runner& r, RoutineHandle other) -> Routine {
        // Takes the handle by value, so the copy lives in the coroutine frame for as long as the
        // wait lasts.
        co_await other;
        r.Mark("after other");
    };
    runner.StartRoutine(body(runner, first));
    w.RunFor(0.5, 0.1);
    EXPECT_EQ(runner.trace, (Trace{"start", "resumed", "after other"}));
    // The waiting routine runs after the one it waits for, so it resumes in the same frame.
    EXPECT_EQ(runner.frames, (Frames{0, 3, 3}));
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineWithAnErrorNamingTheObject) {
    struct Case {
        const char* name;
        bool inChild;
        const char* message;
        int freed;
    };
    // In the nested case the exception passes from the child into the parent that awaits it. That
    // frees two guarded frames but must still log a single error.
    const Case cases[] = {{"in the routine", false, "broken step", 1}, {"in a nested routine", true, "broken child", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        auto& r = world.CreateGameObject("Tanker").AddComponent<Runner>();
        test::LogCapture log;
        RoutineHandle h = r.StartRoutine(r.Thrower(c.inChild));
        // Three frames are enough for both cases, since the direct throw comes in frame 1 and the
        // nested one in frame 2.
        world.RunFor(0.3, 0.1);
        EXPECT_FALSE(h.IsRunning());
        EXPECT_EQ(r.trace, Trace{"start"});
        EXPECT_EQ(r.freed, c.freed);
        EXPECT_EQ(log.Count(c.message, LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("'Tanker'", LogLevel::Error));
    }
}

TEST_F(RoutineTest, AThrowingPredicateEndsTheRoutine) {
    auto body = [](Runner& r) -> Routine {
        co_await WaitUntil([]() -> bool { throw std::runtime_error("bad predicate"); });
        r.Mark("never");
    };
    test::LogCapture log;
    RoutineHandle h = runner.StartRoutine(body(runner));
    // The predicate throws when it is first checked, outside the routine's own body. The error has
    // to name the kind of wait as well as the message.
    w.Step(0.1);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(log.Contains("bad predicate", LogLevel::Error));
    EXPECT_TRUE(log.Contains("WaitUntil", LogLevel::Error));
}

TEST_F(RoutineTest, AnUnstartedRoutineIsFreed) {
    { Routine r = runner.WaitThenMark(1.0f); }
    EXPECT_TRUE(runner.trace.empty());
    EXPECT_EQ(runner.freed, 0);  // never started, so its locals never existed
}

TEST_F(RoutineTest, TeardownFreesSuspendedRoutines) {
    int freed = 0;
    {
        World world;
        auto& r = world.CreateGameObject("R").AddComponent<Runner>();
        // The wait of 100 s is far from over when the block ends, so only the destruction of the
        // World can free this frame. The counter lives outside the block so that it can be read
        // afterwards.
        auto body = [&]() -> Routine {
            FrameGuard guard(&freed);
            co_await WaitSeconds(100.0f);
        };
        r.StartRoutine(body());
        world.Step(0.1);
    }
    EXPECT_EQ(freed, 1);
}

}  // namespace
}  // namespace engine
