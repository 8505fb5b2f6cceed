/*
 * Exercises the end of a World's life: quitting from inside hooks, objects created during
 * teardown, systems that throw, and calls with extreme or stale arguments. Step components write
 * to a trace owned by the test and run optional actions, some of which re-enter the World. Results
 * are read from the trace, the captured log and liveComponentCount, which must fall to zero after
 * a quit. Traces and captures are declared before their World, so hooks that run during its
 * destruction can still write to them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "tests/support/TestLog.h"

namespace engine {
namespace {

using Trace = std::vector<std::string>;

class Step : public Component {
public:
    Step(std::string name, Trace& out) : id(std::move(name)), trace(&out) {}
    std::string id;
    std::function<void(Step&)> onUpdate, onDestroy, onFocus;
    int updates = 0;

    void Awake() override { trace->push_back(id + ".Awake"); }
    void OnEnable() override { trace->push_back(id + ".OnEnable"); }
    void Update() override {
        trace->push_back(id + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    // Leaves no trace entry; it only gives a test a hook that runs outside a frame.
    void OnApplicationFocus(bool) override {
        if (onFocus) onFocus(*this);
    }
    void OnDisable() override { trace->push_back(id + ".OnDisable"); }
    void OnDestroy() override {
        trace->push_back(id + ".OnDestroy");
        if (onDestroy) onDestroy(*this);
    }

private:
    Trace* trace;
};

TEST(Teardown, AnObjectMadeInAPersistentOnDestroyIsTornDownToo) {
    Trace trace;
    World w;
    auto& keeper = w.CreateGameObject("Keeper").AddComponent<Step>("Keeper", trace);
    w.DontDestroyOnLoad(keeper.gameObject());
    keeper.onDestroy = [&trace](Step& self) {
        self.world().CreateGameObject("Late").AddComponent<Step>("Late", trace);
    };
    w.Step(0.1);
    trace.clear();
    w.Quit();
    // Late is made while Quit is already destroying Keeper. It wakes at once as usual and is then
    // torn down in the same call, so teardown has to go on until nothing new is left.
    EXPECT_EQ(trace, (Trace{"Keeper.OnDisable", "Keeper.OnDestroy", "Late.Awake", "Late.OnEnable", "Late.OnDisable",
                            "Late.OnDestroy"}));
    EXPECT_EQ(w.liveComponentCount(), 0u);
}

TEST(Teardown, QuitFromAHookLeavesTheCallerItsMemoryAndLoadsNoScene) {
    struct Case {
        const char* name;
        bool fromFocus;  // else from an Update, inside a frame
    };
    for (const Case& c : std::vector<Case>{{"from an Update", false}, {"from OnApplicationFocus", true}}) {
        SCOPED_TRACE(c.name);
        Trace trace;
        World w;
        w.RegisterScene("Next", [&trace](World& world) { world.CreateGameObject("N").AddComponent<Step>("N", trace); });
        auto& a = w.CreateGameObject("A").AddComponent<Step>("A", trace);
        w.CreateGameObject("B").AddComponent<Step>("B", trace);
        w.Step(0.1);
        auto quit = [](Step& self) {
            // Queued before the quit, so a scene is waiting when teardown begins; N must never
            // wake.
            self.world().LoadScene("Next");
            self.world().Quit();
            ++self.updates;  // the caller still stands on its own memory
        };
        (c.fromFocus ? a.onFocus : a.onUpdate) = quit;
        trace.clear();
        if (c.fromFocus) {
            // Calls the hook directly, with no frame in progress, so what becomes of the memory
            // cannot depend on a frame ending.
            w.SetApplicationFocused(false);
        } else {
            w.Step(0.1);
        }
        // A Step after the quit must neither load the queued scene nor update anything.
        w.Step(0.1);
        EXPECT_TRUE(w.IsTearingDown());
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "N.Awake"), 0);
        // B was created after A and would be updated after it, so a count of 0 shows that the quit
        // also ends the pass under way.
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "B.Update"), 0);
        EXPECT_EQ(w.liveComponentCount(), 0u);
    }
}

TEST(Teardown, DestroyingAWorldGivesCurrencyBackToTheWorldThatHadIt) {
    World first;
    auto second = std::make_unique<World>();
    // second was created later, so first is made current explicitly; destroying a World that is
    // not current must then leave first in place.
    first.MakeCurrent();
    second.reset();
    EXPECT_EQ(World::Current(), &first);
    auto third = std::make_unique<World>();
    third.reset();
    // third had become current when it was made, and after its destruction the expected value is
    // null, not first.
    EXPECT_EQ(World::Current(), nullptr);
}

// Each override throws its own text, so the log shows which notification was reached and caught.
class ThrowingSystem : public WorldSystem {
public:
    void OnFrameEnd(World&) override { throw std::runtime_error("frame end"); }
    void OnApplicationPause(World&, bool) override { throw std::runtime_error("pause"); }
    void OnApplicationFocus(World&, bool) override { throw std::runtime_error("focus"); }
    void OnApplicationQuit(World&) override { throw std::runtime_error("quit"); }
    void OnTeardown(World&) override { throw std::runtime_error("teardown"); }
    void OnComponentDestroyed(Component&) override { throw std::runtime_error("component destroyed"); }
    void OnObjectDeactivated(GameObject&) override { throw std::runtime_error("deactivated"); }
};

TEST(Teardown, AThrowingSystemIsLoggedAndTheWorldGoesOn) {
    test::LogCapture log;
    Trace trace;
    World w;
    w.AddSystem<ThrowingSystem>();
    auto& a = w.CreateGameObject("A").AddComponent<Step>("A", trace);
    EXPECT_NO_THROW(w.Step(0.1));
    EXPECT_NO_THROW(w.SetApplicationFocused(false));
    EXPECT_NO_THROW(a.gameObject().SetActive(false));
    // Destroy alone only marks the object; the Step brings about the component's destruction and
    // with it that notification.
    EXPECT_NO_THROW(w.Destroy(a.gameObject()); w.Step(0.1));
    EXPECT_NO_THROW(w.Quit());
    // The test makes no pause call of its own: "pause" comes from Quit, which announces a pause
    // before quitting.
    for (const char* what : {"frame end", "focus", "deactivated", "component destroyed", "pause", "quit", "teardown"}) {
        SCOPED_TRACE(what);
        EXPECT_TRUE(log.Contains(what, LogLevel::Error));
    }
    // The message also has to name the type of the system that threw.
    EXPECT_TRUE(log.Contains("ThrowingSystem", LogLevel::Error));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

class Counting : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

TEST(WorldGuards, HugeOrNonFiniteTimeScalesAndTinyStepsCannotStallTheFrame) {
    test::LogCapture log;
    World w;
    w.SetTimeScale(std::numeric_limits<float>::infinity());
    w.Step(0.02);
    // Infinity is brought down to a finite scale of at most 100, which bounds the fixed steps a
    // frame can ask for.
    EXPECT_LE(w.time().timeScale, 100.0f);
    w.SetTimeScale(std::numeric_limits<float>::quiet_NaN());
    w.Step(0.02);
    // NaN becomes 0, so time stands still instead of spreading NaN into the deltas.
    EXPECT_EQ(w.time().timeScale, 0.0f);
    // At this size a single frame of 0.02 would need about 20 million fixed steps, so the step
    // stays at 0.02.
    w.SetFixedDeltaTime(1e-9f);
    EXPECT_FLOAT_EQ(w.time().fixedDeltaTime, 0.02f);
    EXPECT_EQ(log.errors().size(), 1u);
}

TEST(WorldGuards, AComponentAddedToADestroyedObjectIsNeverRun) {
    test::LogCapture log;
    World w;
    GameObject& go = w.CreateGameObject("Gone");
    w.DestroyImmediate(go);
    // The memory lingers to the end of the frame; a stale pointer can still reach it.
    Counting& late = go.AddComponent<Counting>();
    EXPECT_EQ(late.updates, 0);
    // AddComponent returns a reference and so must hand something back even here; the misuse is
    // reported as one error.
    EXPECT_EQ(log.errors().size(), 1u);
    // Two frames give a wrongly registered component the chance to run. late is not read after
    // them, since its memory may be gone; the live count is checked instead.
    w.Step(0.02);
    w.Step(0.02);
    EXPECT_EQ(w.liveComponentCount(), 0u);
}

}  // namespace
}  // namespace engine
