/*
 * Pins down the order in which a World calls component hooks, comparing whole traces instead of
 * counts. Tracer components append "id.Hook" to the vector behind gTrace, which the fixture points
 * at its own trace for the length of a test. A typical test makes objects, runs a frame, clears
 * the trace to drop the setup entries, acts, and compares the exact sequence. Waking happens
 * inside the creating call on an active object, Start waits for the next Step, and deferred
 * destruction and queued scene loads come after LateUpdate. Fixed steps are counted and not
 * traced, since their number depends on the time step.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "tests/support/TestLog.h"

namespace engine {
namespace {

// Shared by the Tracers of the running test; while it is null, Log does nothing.
std::vector<std::string>* gTrace = nullptr;

class Tracer : public Component {
public:
    explicit Tracer(std::string name = "T") : id(std::move(name)) {}
    std::string id;
    // Run after the hook's own entry is logged, so whatever an action causes appears behind that
    // entry in the trace.
    std::function<void(Tracer&)> onAwake, onStart, onUpdate;

    void Awake() override {
        Log("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override {
        Log("Start");
        if (onStart) onStart(*this);
    }
    void FixedUpdate() override { ++fixedCount; }
    void Update() override {
        Log("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void OnApplicationPause(bool p) override { Log(p ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationQuit() override { Log("Quit"); }

    // Tests read this as a difference before and after a frame, because it keeps growing over the
    // component's life.
    int fixedCount = 0;

private:
    void Log(const char* step) {
        if (gTrace) gTrace->push_back(id + "." + step);
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { gTrace = &trace; }
    // Worlds are local to the test bodies and already gone here, while trace itself is destroyed
    // later, so the pointer is not left dangling between tests.
    void TearDown() override { gTrace = nullptr; }

    // The id serves as both object name and trace prefix, so Find works with the same text. Under
    // an active parent the Tracer has already woken when this returns, which is too late to set
    // onAwake.
    Tracer& Make(World& w, const std::string& id, GameObject* parent = nullptr) {
        return w.CreateGameObject(id, parent).AddComponent<Tracer>(id);
    }

    std::vector<std::string> trace;
};

using Trace = std::vector<std::string>;

TEST_F(LifecycleTest, CreationRunsAwakeAndOnEnableInsideTheCallAndStartNextFrame) {
    World w;
    Make(w, "A");
    EXPECT_EQ(trace, (Trace{"A.Awake", "A.OnEnable"}));
    trace.clear();
    w.Step(0.1);
    EXPECT_EQ(trace, (Trace{"A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, SceneLoadWakesEveryObjectBeforeAnyStart) {
    World w;
    // While the builder runs, Find already reaches A, but the hooks are held back until it has
    // finished.
    w.RegisterScene("Main", [this](World& world) {
        Make(world, "A");
        Make(world, "B");
        Make(world, "C", world.Find("A"));
    });
    ASSERT_TRUE(w.LoadSceneNow("Main"));
    // C was created last yet wakes before B, because waking follows the hierarchy, parent and then
    // its children, not the order of creation.
    EXPECT_EQ(trace, (Trace{"A.Awake", "A.OnEnable", "C.Awake", "C.OnEnable", "B.Awake", "B.OnEnable"}));
    trace.clear();
    w.Step(0.016);
    // These passes do follow the order of creation, and each runs over all three objects before
    // the next begins: no Update comes before the last Start.
    EXPECT_EQ(trace, (Trace{"A.Start", "B.Start", "C.Start", "A.Update", "B.Update", "C.Update", "A.LateUpdate",
                            "B.LateUpdate", "C.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectInstantiatedDuringUpdateWakesInTheCallAndStartsNextFrame) {
    World w;
    auto& a = Make(w, "A");
    bool made = false;
    a.onUpdate = [&](Tracer&) {
        // The action runs again in the second frame; without this guard it would make another N.
        if (made) return;
        made = true;
        Make(w, "N");
        trace.push_back("after-create");
    };
    w.Step(0.1);
    // N wakes before "after-create", so inside the creating call, but gets no LateUpdate in this
    // frame because it has not started.
    EXPECT_EQ(trace, (Trace{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "N.Awake", "N.OnEnable", "after-create",
                            "A.LateUpdate"}));
    trace.clear();
    w.Step(0.1);
    // N.Start comes ahead of A.Update: starts pending from the last frame run before any Update of
    // the new one.
    EXPECT_EQ(trace, (Trace{"N.Start", "A.Update", "N.Update", "A.LateUpdate", "N.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectGetsNothingUntilActivated) {
    World w;
    auto& parent = w.CreateGameObject("P");
    // With P inactive, the child made below does not wake on creation; its Awake is put off until
    // P is activated.
    parent.SetActive(false);
    Make(w, "A", &parent);
    w.Step(0.1);
    EXPECT_TRUE(trace.empty());
    parent.SetActive(true);
    EXPECT_EQ(trace, (Trace{"A.Awake", "A.OnEnable"}));
    trace.clear();
    w.Step(0.1);
    EXPECT_EQ(trace, (Trace{"A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, DisableEnablePairs) {
    struct Case {
        const char* name;
        std::function<void(GameObject&, Tracer&)> act;
        Trace expected;
    };
    // A hook fires only when the effective state changes. In the fifth case SetEnabled(false)
    // gives the single OnDisable; switching the object off and on afterwards adds nothing, since
    // the component itself is still disabled.
    std::vector<Case> cases = {
        {"component disabled", [](GameObject&, Tracer& t) { t.SetEnabled(false); }, {"A.OnDisable"}},
        {"disable twice", [](GameObject&, Tracer& t) { t.SetEnabled(false); t.SetEnabled(false); }, {"A.OnDisable"}},
        {"disable then enable", [](GameObject&, Tracer& t) { t.SetEnabled(false); t.SetEnabled(true); },
         {"A.OnDisable", "A.OnEnable"}},
        {"object deactivated", [](GameObject& g, Tracer&) { g.SetActive(false); }, {"A.OnDisable"}},
        {"deactivate a disabled component", [](GameObject& g, Tracer& t) { t.SetEnabled(false); g.SetActive(false); g.SetActive(true); },
         {"A.OnDisable"}},
        {"reactivated", [](GameObject& g, Tracer&) { g.SetActive(false); g.SetActive(true); },
         {"A.OnDisable", "A.OnEnable"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        auto& t = Make(w, "A");
        w.Step(0.1);
        trace.clear();
        c.act(t.gameObject(), t);
        EXPECT_EQ(trace, c.expected);
    }
}

TEST_F(LifecycleTest, DisabledComponentIsNotUpdatedAndStartsWhenEnabled) {
    World w;
    auto& go = w.CreateGameObject("A");
    auto& t = go.AddComponent<Tracer>("A");
    // The component woke inside AddComponent, hence the OnEnable and OnDisable pair. Its Start has
    // not run yet and stays pending through the disabled frame, until the first frame after it is
    // enabled.
    t.SetEnabled(false);
    w.Step(0.1);
    EXPECT_EQ(trace, (Trace{"A.Awake", "A.OnEnable", "A.OnDisable"}));
    trace.clear();
    t.SetEnabled(true);
    w.Step(0.1);
    EXPECT_EQ(trace, (Trace{"A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, DeferredDestroyKeepsTargetThisFrameThenChildrenFirst) {
    World w;
    auto& a = Make(w, "A");
    auto& b = Make(w, "B", &a.gameObject());
    // Refs allow the checks after the frame to be made without touching the destroyed objects.
    Ref<GameObject> aRef(a.gameObject());
    Ref<Tracer> bRef(b);
    w.Step(0.1);
    trace.clear();
    a.onUpdate = [&](Tracer& self) {
        Destroy(self.gameObject());
        // The target still resolves right after the request, because destruction waits for the end
        // of the frame.
        EXPECT_TRUE(aRef.Get() != nullptr);
        self.onUpdate = nullptr;
    };
    w.Step(0.1);
    // Both objects finish the frame first. OnDisable then goes from parent to child, and OnDestroy
    // from child to parent.
    EXPECT_EQ(trace, (Trace{"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "A.OnDisable", "B.OnDisable",
                            "B.OnDestroy", "A.OnDestroy"}));
    EXPECT_FALSE(aRef);
    EXPECT_FALSE(bRef);
}

TEST_F(LifecycleTest, DestroyImmediateEmptiesRefsAtOnceAndIsSafeForTheCaller) {
    World w;
    auto& a = Make(w, "A");
    Ref<Tracer> ref(a);
    a.onUpdate = [&](Tracer& self) {
        // Runs inside A's own Update. The Ref must be empty at once, yet the memory has to last
        // until the hook returns, which the write to self.id below exercises.
        w.DestroyImmediate(self.gameObject());
        EXPECT_FALSE(ref);
        self.id = "still-readable";
    };
    w.Step(0.1);
    // A component still registered for updates would be called again in this extra frame.
    w.Step(0.1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(w.liveComponentCount(), 0u);
}

TEST_F(LifecycleTest, SceneLoadKeepsPersistentObjects) {
    World w;
    w.RegisterScene("One", [this](World& world) { Make(world, "S1"); });
    w.RegisterScene("Two", [this](World& world) { Make(world, "S2"); });
    w.LoadSceneNow("One");
    auto& keep = Make(w, "Keep");
    w.DontDestroyOnLoad(keep.gameObject());
    w.Step(0.1);
    trace.clear();
    // Index 1 is the second scene registered, "Two". The call only queues the load, so S1 still
    // gets its Update and LateUpdate before it is torn down.
    ASSERT_TRUE(w.LoadScene(1));
    w.Step(0.1);
    // S2 wakes at the end of the frame and gets no Start or Update yet, while Keep goes through
    // without an OnDisable.
    EXPECT_EQ(trace, (Trace{"S1.Update", "Keep.Update", "S1.LateUpdate", "Keep.LateUpdate", "S1.OnDisable",
                            "S1.OnDestroy", "S2.Awake", "S2.OnEnable"}));
    EXPECT_EQ(w.activeScene().name(), "Two");
    EXPECT_NE(w.Find("Keep"), nullptr);
    EXPECT_EQ(w.Find("S1"), nullptr);
    EXPECT_FALSE(w.LoadScene("Missing"));
}

TEST_F(LifecycleTest, FixedStepCountPerFrame) {
    struct Case {
        double dt;
        std::vector<int> stepsPerFrame;
    };
    // The counts follow from a fixed step of 0.02 with the remainder carried over. At 0.05 the
    // first frame runs 2 steps and keeps 0.01, so the second has 0.06 and runs 3. At 0.5 a frame
    // adds 0.3333: 16 steps leave 0.0133, the next 0.3467 gives 17 and leaves 0.0067, then 0.34
    // gives 17 and leaves nothing, so the fourth is back to 16.
    std::vector<Case> cases = {
        {0.01, {0, 1, 0, 1}},
        {0.02, {1, 1, 1, 1}},
        {0.05, {2, 3, 2, 3}},
        {0.5, {16, 17, 17, 16}},  // clamped to a third of a second
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.dt);
        World w;
        auto& t = Make(w, "A");
        // A frame of zero length starts the component without adding time, so the first measured
        // frame has no remainder.
        w.Step(0);  // start
        std::vector<int> got;
        for (size_t i = 0; i < c.stepsPerFrame.size(); ++i) {
            int before = t.fixedCount;
            w.Step(c.dt);
            got.push_back(t.fixedCount - before);
        }
        EXPECT_EQ(got, c.stepsPerFrame);
    }
}

TEST_F(LifecycleTest, TimeScaleZeroStopsFixedStepsFromTheNextFrame) {
    World w;
    auto& t = Make(w, "A");
    w.Step(0.02);
    int before = t.fixedCount;
    w.SetTimeScale(0);
    // The new scale is not visible yet: it is taken up when the next frame begins.
    EXPECT_EQ(w.time().timeScale, 1.0f);
    w.Step(0.02);
    w.Step(0.02);
    EXPECT_EQ(t.fixedCount, before);
    EXPECT_EQ(w.time().deltaTime, 0.0f);
    // Unscaled time keeps running while the scaled delta is zero.
    EXPECT_FLOAT_EQ(w.time().unscaledDeltaTime, 0.02f);
    w.SetTimeScale(1);
    w.Step(0.02);
    // The two paused frames saved up no time, so one frame of 0.02 gives just one step.
    EXPECT_EQ(t.fixedCount, before + 1);
}

TEST_F(LifecycleTest, DeltaTimeIsClampedAndScaled) {
    World w;
    w.SetTimeScale(0.5f);
    w.Step(1.0);
    // The clamp comes before the scale: 1.0 is cut to 1/3 and halved to 1/6. Scaling first would
    // give 0.5 and then 1/3. The unscaled delta is not clamped at all.
    EXPECT_FLOAT_EQ(w.time().deltaTime, 1.0f / 6.0f);
    EXPECT_FLOAT_EQ(w.time().unscaledDeltaTime, 1.0f);
    EXPECT_NEAR(w.time().realtimeSinceStartup, 1.0, 1e-9);
    EXPECT_EQ(w.time().frameCount, 1);
}

TEST_F(LifecycleTest, ThrowingUpdateIsLoggedAndTheFrameGoesOn) {
    // Declared before the World, so it is destroyed after it and still listens while the World
    // goes away.
    test::LogCapture log;
    World w;
    auto& a = Make(w, "A");
    Make(w, "B");
    a.onUpdate = [](Tracer&) { throw std::runtime_error("boom"); };
    w.Step(0.1);
    // A.Update is present because Tracer logs before it runs the action that throws. B is still
    // updated, and A still gets its LateUpdate, so one exception does not take a component out of
    // the frame.
    EXPECT_EQ(trace, (Trace{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start", "A.Update",
                            "B.Update", "A.LateUpdate", "B.LateUpdate"}));
    ASSERT_EQ(log.errors().size(), 1u);
    // The single message has to name the hook, the object in quotes and the text of the exception.
    EXPECT_NE(log.errors()[0].find("Update"), std::string::npos);
    EXPECT_NE(log.errors()[0].find("'A'"), std::string::npos);
    EXPECT_NE(log.errors()[0].find("boom"), std::string::npos);
}

TEST_F(LifecycleTest, QuitOrder) {
    World w;
    Make(w, "A");
    w.Step(0.1);
    trace.clear();
    w.Quit();
    // The whole sequence happens inside Quit, without another Step, and begins with a pause
    // notice.
    EXPECT_EQ(trace, (Trace{"A.Pause(true)", "A.Quit", "A.OnDisable", "A.OnDestroy"}));
    EXPECT_TRUE(w.IsTearingDown());
}

TEST_F(LifecycleTest, ObjectDeactivatedInAwakeOfEarlierComponentSkipsLaterAwakes) {
    World w;
    auto& go = w.CreateGameObject("G");
    go.SetActive(false);
    auto& first = go.AddComponent<Tracer>("1");
    // G goes inactive in the middle of its own activation. The pass has to look at the state again
    // after each Awake: "2" is not woken, and "1" gets neither OnEnable nor OnDisable.
    first.onAwake = [](Tracer& t) { t.gameObject().SetActive(false); };
    go.AddComponent<Tracer>("2");
    go.SetActive(true);
    EXPECT_EQ(trace, (Trace{"1.Awake"}));
}

TEST_F(LifecycleTest, ComponentAddedInAwakeWakesToo) {
    World w;
    auto& a = w.CreateGameObject("A").AddComponent<Tracer>();
    (void)a;
    trace.clear();
    auto& go = w.CreateGameObject("B");
    go.SetActive(false);
    auto& t = go.AddComponent<Tracer>("B");
    t.onAwake = [](Tracer& self) { self.gameObject().AddComponent<Tracer>("B2"); };
    go.SetActive(true);
    // B2 is added to an object that is already active, so it wakes and is enabled inside
    // AddComponent, nested in B's Awake and therefore ahead of B.OnEnable.
    EXPECT_EQ(trace, (Trace{"B.Awake", "B2.Awake", "B2.OnEnable", "B.OnEnable"}));
}

TEST_F(LifecycleTest, ObjectAwaitingDestroyIsDisabledAtOnceWhenDisabledOrDeactivated) {
    struct Case {
        const char* name;
        std::function<void(World&, Tracer&)> act;
    };
    std::vector<Case> cases = {
        {"component destroyed, then disabled", [](World& w, Tracer& t) { w.Destroy(t); t.SetEnabled(false); }},
        {"component destroyed, then its object deactivated",
         [](World& w, Tracer& t) { w.Destroy(t); t.gameObject().SetActive(false); }},
        {"object destroyed, then deactivated",
         [](World& w, Tracer& t) { w.Destroy(t.gameObject()); t.gameObject().SetActive(false); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        auto& first = Make(w, "A");
        auto& target = Make(w, "B");
        w.Step(0.1);
        trace.clear();
        bool acted = false;
        // Acting from A's Update leaves the destruction of B pending for the rest of the frame, so
        // the second call meets an object that is marked but still alive.
        first.onUpdate = [&](Tracer&) {
            if (acted) return;
            acted = true;
            c.act(w, target);
            trace.push_back("acted");
        };
        w.Step(0.1);
        // B.OnDisable stands before "acted", so it ran inside the call. B then misses its Update,
        // and the end of the frame adds only OnDestroy, with no second OnDisable.
        EXPECT_EQ(trace, (Trace{"A.Update", "B.OnDisable", "acted", "A.LateUpdate", "B.OnDestroy"}));
    }
}

}  // namespace
}  // namespace engine
