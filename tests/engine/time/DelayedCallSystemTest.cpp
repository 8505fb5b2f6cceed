/*
 * Checks when methods scheduled by name are called, in what order, and what cancels them. A test
 * component records each call together with the frame it ran in, and the tests step a World by
 * fixed amounts and compare those records. Delays run on scaled time counted from the frame that
 * schedules them, so the expected frames can be worked out from the delay and the step. The later
 * tests cover calls that outlive disabling, end with their component, name an unknown method or
 * throw.
 */
#include "engine/time/DelayedCallSystem.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/reflect/Reflector.h"
#include "tests/support/TestLog.h"

namespace engine {
namespace {

// Records its own calls in two lists that grow together, so entry i of one belongs to entry i of
// the other. Invoke finds the methods by the names given in Reflect, and a name that is not
// registered there is refused.
class Caller : public Component {
public:
    std::vector<std::string> fired;
    std::vector<int64_t> frames;

    void Ping() { Note("Ping"); }
    void Pong() { Note("Pong"); }
    void Boom() {
        // Notes the call before throwing, so the lists show that it ran even though it failed.
        Note("Boom");
        throw std::runtime_error("bad call");
    }
    void Reflect(Reflector& r) override {
        r.Method("Ping", &Caller::Ping);
        r.Method("Pong", &Caller::Pong);
        r.Method("Boom", &Caller::Boom);
    }

private:
    void Note(const char* what) {
        fired.push_back(what);
        frames.push_back(world().time().frameCount);
    }
};

using Frames = std::vector<int64_t>;

TEST(DelayedCallSystem, OneShotFiresInTheFrameWhoseScaledTimeReachesTheDelay) {
    struct Case {
        const char* name;
        float delay;
        double dt;
        int64_t frame;
    };
    // The call fires in the first frame whose total time reaches the delay: 0.25 s at 0.1 s frames
    // waits until 0.3 s, which is frame 3, and 0.3 s at 0.016 s frames until 0.304 s, frame 19.
    // 0.3f is slightly more than 0.3, yet frame 3 is expected, so the comparison has to absorb
    // float rounding.
    const Case cases[] = {
        {"0.3 s at 0.1 s frames", 0.3f, 0.1, 3},
        {"0.25 s at 0.1 s frames", 0.25f, 0.1, 3},
        {"no delay fires in the first frame", 0.0f, 0.1, 1},
        {"negative delay counts as none", -1.0f, 0.1, 1},
        {"1 s at 0.02 s frames", 1.0f, 0.02, 50},
        {"0.3 s at 0.016 s frames", 0.3f, 0.016, 19},
        {"2 s at 0.1 s frames", 2.0f, 0.1, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        auto& caller = w.CreateGameObject("C").AddComponent<Caller>();
        caller.Invoke("Ping", c.delay);
        EXPECT_TRUE(caller.IsInvoking("Ping"));
        // Stops at the first call. The limit of 60 lies above the latest expected frame, 50, and
        // ends the loop if the call never comes.
        for (int i = 0; i < 60 && caller.fired.empty(); ++i) w.Step(c.dt);
        EXPECT_EQ(caller.frames, Frames{c.frame});
        EXPECT_FALSE(caller.IsInvoking());
    }
}

TEST(DelayedCallSystem, NoDelayFromAnUpdateRunsAfterTheUpdatesOfTheSameFrame) {
    struct Scheduler : Caller {
        void Update() override {
            // Schedules from within frame 2 and expects the call in frame 2, so due calls must be
            // run after the updates.
            if (world().time().frameCount == 2) Invoke("Ping", 0.0f);
        }
    };
    World w;
    auto& s = w.CreateGameObject("C").AddComponent<Scheduler>();
    w.RunFor(0.3, 0.1);
    EXPECT_EQ(s.frames, Frames{2});
}

TEST(DelayedCallSystem, DelayCountsFromTheFrameThatSchedulesIt) {
    World w;
    auto& caller = w.CreateGameObject("C").AddComponent<Caller>();
    // Brings the clock to 0.5 s at frame 5. A delay of 0.3 s is then due at 0.8 s, in frame 8,
    // where counting from zero would have fired it at once.
    w.RunFor(0.5, 0.1);
    caller.Invoke("Ping", 0.3f);
    w.RunFor(1.0, 0.1);
    EXPECT_EQ(caller.frames, Frames{8});
}

TEST(DelayedCallSystem, SecondRepeatingCallOfTheSameNameReplacesTheFirst) {
    World w;
    auto& caller = w.CreateGameObject("C").AddComponent<Caller>();
    // Fires at 0.1 s and would next be due at 0.3 s. Frame 3 is missing from the final list, which
    // shows that the replacement removed this cadence.
    caller.InvokeRepeating("Ping", 0.1f, 0.2f);
    w.Step(0.1);
    w.Step(0.1);
    ASSERT_EQ(caller.frames, (Frames{1}));
    // At 0.2 s: from now on only the new cadence, first at 0.5 s, then every 0.3 s.
    caller.InvokeRepeating("Ping", 0.3f, 0.3f);
    w.RunFor(1.0, 0.1);
    EXPECT_EQ(caller.frames, (Frames{1, 5, 8, 11}));
    EXPECT_TRUE(caller.IsInvoking("Ping"));
}

TEST(DelayedCallSystem, RepeatingCallsKeepTheirCadenceAndFireAtMostOncePerFrame) {
    World w;
    auto& caller = w.CreateGameObject("C").AddComponent<Caller>();
    // Calls are due at 0, 0.1, 0.2 and 0.3 s, all within the first long step. Only one of them
    // runs there, and the two frames after it run one each.
    caller.InvokeRepeating("Ping", 0.0f, 0.1f);
    w.Step(0.3);  // a long frame still fires only once
    w.Step(0.1);
    w.Step(0.1);
    EXPECT_EQ(caller.frames, (Frames{1, 2, 3}));
}

TEST(DelayedCallSystem, TimeScaleZeroFreezesThePendingDelay) {
    World w;
    auto& caller = w.CreateGameObject("C").AddComponent<Caller>();
    caller.Invoke("Ping", 0.3f);
    w.Step(0.1);
    // Fifty frames at scale zero add nothing to the 0.1 s already counted, so the call still needs
    // two more frames of 0.1 s.
    w.SetTimeScale(0.0f);
    w.RunFor(5.0, 0.1);
    EXPECT_TRUE(caller.fired.empty());
    w.SetTimeScale(1.0f);
    w.Step(0.1);  // the new scale applies from this frame: 0.2 s
    EXPECT_TRUE(caller.fired.empty());
    w.Step(0.1);
    EXPECT_EQ(caller.fired.size(), 1u);
}

TEST(DelayedCallSystem, CallsSurviveDisableAndDeactivationButDieWithTheComponent) {
    World w;
    auto& go = w.CreateGameObject("C");
    auto& caller = go.AddComponent<Caller>();
    caller.Invoke("Ping", 0.1f);
    caller.Invoke("Pong", 0.2f);
    // Both switches are off when the first call falls due, and it must run all the same.
    caller.SetEnabled(false);
    go.SetActive(false);
    w.Step(0.1);
    EXPECT_EQ(caller.fired, std::vector<std::string>{"Ping"});
    Ref<Caller> ref(&caller);
    // Leaves a repeating call pending next to "Pong", so there is something to drop when the
    // component is destroyed.
    caller.InvokeRepeating("Ping", 0.1f, 0.1f);
    w.Destroy(caller);
    // The reference and the pending count are checked after a step, by which time the component
    // has been destroyed. From here on caller dangles and its lists must not be read.
    w.Step(0.1);
    ASSERT_FALSE(ref);
    auto* system = w.GetSystem<DelayedCallSystem>();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->PendingCount(), 0u);
    w.RunFor(1.0, 0.1);
}

TEST(DelayedCallSystem, CancelByNameAndCancelAll) {
    World w;
    auto& caller = w.CreateGameObject("C").AddComponent<Caller>();
    auto& other = w.CreateGameObject("D").AddComponent<Caller>();
    caller.Invoke("Ping", 0.1f);
    // Puts two calls of the same name in the queue, due at 0.1 and 0.2 s. Cancelling by name has
    // to remove both, but not the "Ping" of the other component.
    caller.Invoke("Ping", 0.2f);
    caller.InvokeRepeating("Pong", 0.1f, 0.1f);
    other.Invoke("Ping", 0.1f);
    caller.CancelInvoke("Ping");
    EXPECT_FALSE(caller.IsInvoking("Ping"));
    EXPECT_TRUE(caller.IsInvoking("Pong"));
    w.Step(0.1);
    EXPECT_EQ(caller.fired, std::vector<std::string>{"Pong"});
    caller.CancelInvoke();
    EXPECT_FALSE(caller.IsInvoking());
    // This call is no longer pending because it fired in the step above, not because the other
    // component cancelled its own.
    EXPECT_FALSE(other.IsInvoking());
    w.RunFor(1.0, 0.1);
    EXPECT_EQ(caller.fired, std::vector<std::string>{"Pong"});
    EXPECT_EQ(other.fired, std::vector<std::string>{"Ping"});
}

TEST(DelayedCallSystem, CallsDueInOneFrameRunInDueOrderThenSchedulingOrder) {
    World w;
    auto& caller = w.CreateGameObject("C").AddComponent<Caller>();
    caller.Invoke("Pong", 0.2f);
    caller.Invoke("Ping", 0.1f);
    caller.Invoke("Boom", 0.2f);
    test::LogCapture log;
    // One step of 0.5 s makes all three calls due together. "Ping" comes first with the earliest
    // due time, and "Pong" precedes "Boom" because it was scheduled first for the same 0.2 s.
    w.Step(0.5);
    EXPECT_EQ(caller.fired, (std::vector<std::string>{"Ping", "Pong", "Boom"}));
}

TEST(DelayedCallSystem, UnknownMethodIsRefusedWithAWarning) {
    World w;
    auto& caller = w.CreateGameObject("Ship").AddComponent<Caller>();
    test::LogCapture log;
    caller.Invoke("Missing", 0.1f);
    EXPECT_FALSE(caller.IsInvoking());
    // The warning has to name both the method and the object, so that a mistyped name can be
    // traced.
    EXPECT_TRUE(log.Contains("'Missing'", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("'Ship'", LogLevel::Warning));
}

TEST(DelayedCallSystem, AThrowingCallIsLoggedAndTheRestGoOn) {
    World w;
    auto& caller = w.CreateGameObject("Ship").AddComponent<Caller>();
    caller.InvokeRepeating("Boom", 0.1f, 0.1f);
    caller.Invoke("Ping", 0.1f);
    test::LogCapture log;
    // In the first frame "Boom" throws, and "Ping", due at the same time, still runs. In the
    // second frame "Boom" runs again, so throwing does not cancel a repeating call, and each throw
    // logs its own error.
    w.Step(0.1);
    w.Step(0.1);
    EXPECT_EQ(caller.fired, (std::vector<std::string>{"Boom", "Ping", "Boom"}));
    EXPECT_EQ(log.Count("bad call", LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("'Boom'", LogLevel::Error));
    EXPECT_TRUE(log.Contains("'Ship'", LogLevel::Error));
}

}  // namespace
}  // namespace engine
