/*
 * Puts a World through component hooks that destroy, create or load from inside the engine's own
 * passes, then checks how often each component heard each hook. A test plants lambdas in Hooked
 * components, sets off a pass with SetActive, Step or a destroy call, and counts "id.Hook" entries
 * in the trace. The fixture owns that trace and the components only point to it, so it outlives
 * the World local to each test body. Tests that loop over cases clear the trace and build a new
 * World per case, so the expected counts hold for one case alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "tests/support/TestLog.h"

namespace engine {
namespace {

// Hooks that destroy, create or quit from inside a pass, each step traced by id.
class Hooked : public Component {
public:
    using Action = std::function<void(Hooked&)>;
    // Only the address of out is kept, so the vector must outlive the component.
    Hooked(std::string name, std::vector<std::string>& out) : id(std::move(name)), trace(&out) {}

    std::string id;
    Action onAwake, onEnable, onUpdate, onDisable, onDestroy;

    void Awake() override { Step("Awake", onAwake); }
    void OnEnable() override { Step("OnEnable", onEnable); }
    void Update() override { Step("Update", onUpdate); }
    void OnDisable() override { Step("OnDisable", onDisable); }
    void OnDestroy() override { Step("OnDestroy", onDestroy); }

private:
    // The entry is written before the action runs, so a hook that destroys its own component or
    // object has already been counted.
    void Step(const char* step, const Action& action) {
        trace->push_back(id + "." + step);
        // Calling an empty std::function throws, so hooks without an action stop at the trace
        // entry.
        if (action) {
            Action run = action;  // the hook may reassign itself
            run(*this);
        }
    }
    std::vector<std::string>* trace;
};

using Trace = std::vector<std::string>;

int CountOf(const Trace& trace, const std::string& entry) {
    return static_cast<int>(std::count(trace.begin(), trace.end(), entry));
}

class HookSafetyTest : public ::testing::Test {
protected:
    // On an active object Awake and OnEnable run inside AddComponent, before the caller can set an
    // action on the returned component. A test that needs onAwake has to deactivate the object
    // first.
    Hooked& Add(GameObject& go, const std::string& id) { return go.AddComponent<Hooked>(id, trace); }
    Trace trace;
};

TEST_F(HookSafetyTest, ActivationWakesEveryComponentAndChildWhenAnAwakeDestroysItself) {
    struct Case {
        const char* name;
        bool destroyObject;  // else the component alone
    };
    for (const Case& c : std::vector<Case>{{"component destroys itself", false}, {"child destroys its object", true}}) {
        SCOPED_TRACE(c.name);
        trace.clear();
        World w;
        auto& root = w.CreateGameObject("Root");
        // Root is inactive while it is filled, so nothing wakes until SetActive(true) below. That
        // leaves time to set onAwake and makes all the components wake in a single pass.
        root.SetActive(false);
        if (c.destroyObject) {
            auto& first = Add(w.CreateGameObject("C1", &root), "C1");
            // Destroying C1 from its own Awake takes a child away from Root while activation is
            // still working through Root's children; C2 is the one that could be passed over.
            first.onAwake = [&w](Hooked& self) { w.DestroyImmediate(self.gameObject()); };
            Add(w.CreateGameObject("C2", &root), "C2");
        } else {
            auto& first = Add(root, "A");
            first.onAwake = [&w](Hooked& self) { w.DestroyImmediate(self); };
            Add(root, "B");
        }
        root.SetActive(true);
        const std::string second = c.destroyObject ? "C2" : "B";
        // A count of 0 would mean the pass skipped the survivor when its neighbour went, and 2
        // that it was visited twice.
        EXPECT_EQ(CountOf(trace, second + ".Awake"), 1);
        EXPECT_EQ(CountOf(trace, second + ".OnEnable"), 1);
        w.Step(0.1);
        EXPECT_EQ(CountOf(trace, second + ".Update"), 1);
    }
}

TEST_F(HookSafetyTest, DestroyingFromInsideADestructionGivesEveryComponentOneOnDisableAndOneOnDestroy) {
    struct Case {
        const char* name;
        // Receives made as {A, B, C}, the components on Root in the order they were added, and a
        // root whose children are K1, K2 and K3.
        std::function<void(World&, GameObject& root, std::vector<Hooked*>& made)> arrange;
        bool immediate;
    };
    std::vector<Case> cases = {
        {"a component destroys a sibling in OnDestroy",
         [](World& w, GameObject&, std::vector<Hooked*>& made) {
             // The sibling is held through a Ref, not a raw pointer, because Get gives null once B
             // has been destroyed by another route.
             made[0]->onDestroy = [&w, b = Ref<Hooked>(made[1])](Hooked&) {
                 if (Hooked* sibling = b.Get()) w.DestroyImmediate(*sibling);
             };
         },
         true},
        {"a child destroys its sibling in OnDestroy",
         [](World& w, GameObject& root, std::vector<Hooked*>&) {
             // child(0) is K1 and child(1) is K2, so the first child to be made takes down the
             // next one while Root's own destruction is under way.
             auto* first = root.child(0).GetComponent<Hooked>();
             first->onDestroy = [&w, next = Ref<GameObject>(root.child(1))](Hooked&) {
                 if (GameObject* sibling = next.Get()) w.DestroyImmediate(*sibling);
             };
         },
         true},
        {"a component destroys its own object in OnDisable",
         [](World& w, GameObject&, std::vector<Hooked*>& made) {
             // Root is already being destroyed when this runs, so the immediate call re-enters the
             // destruction of the same object.
             made[0]->onDisable = [&w](Hooked& self) { w.DestroyImmediate(self.gameObject()); };
         },
         false},
        {"a child destroys the root in OnDestroy",
         [](World& w, GameObject& root, std::vector<Hooked*>&) {
             root.child(0).GetComponent<Hooked>()->onDestroy = [&w, r = Ref<GameObject>(root)](Hooked&) {
                 if (GameObject* go = r.Get()) w.DestroyImmediate(*go);
             };
         },
         false},
        {"a component destroys itself in OnDestroy",
         [](World& w, GameObject&, std::vector<Hooked*>& made) {
             // B sits between A and C, so the repeated request concerns an entry in the middle of
             // the component list.
             made[1]->onDestroy = [&w](Hooked& self) { w.DestroyImmediate(self); };
         },
         true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        trace.clear();
        World w;
        auto& root = w.CreateGameObject("Root");
        std::vector<Hooked*> made{&Add(root, "A"), &Add(root, "B"), &Add(root, "C")};
        for (const char* name : {"K1", "K2", "K3"}) Add(w.CreateGameObject(name, &root), name);
        // Runs one frame so that the components have started before any of them is destroyed.
        w.Step(0.1);
        c.arrange(w, root, made);
        // Drops the entries from waking and the first frame, leaving only what the destruction
        // causes.
        trace.clear();
        if (c.immediate) {
            w.DestroyImmediate(root);
        } else {
            // Destroy only marks the object; the Step below carries it out at the end of its
            // frame. In the immediate cases that Step is just one more frame.
            w.Destroy(root);
        }
        w.Step(0.1);
        for (const char* id : {"A", "B", "C", "K1", "K2", "K3"}) {
            SCOPED_TRACE(id);
            EXPECT_EQ(CountOf(trace, std::string(id) + ".OnDisable"), 1);
            EXPECT_EQ(CountOf(trace, std::string(id) + ".OnDestroy"), 1);
        }
        EXPECT_EQ(w.liveComponentCount(), 0u);
        // A component left registered after its memory went would be dispatched here.
        w.Step(0.1);
    }
}

TEST_F(HookSafetyTest, AComponentDestroyedAloneThatDestroysItselfAgainHearsEachHookOnce) {
    struct Case {
        const char* name;
        bool inOnDisable;
    };
    for (const Case& c : std::vector<Case>{{"in OnDisable", true}, {"in OnDestroy", false}}) {
        SCOPED_TRACE(c.name);
        trace.clear();
        World w;
        auto& a = Add(w.CreateGameObject("G"), "A");
        // The same lambda goes into either hook: the conditional below yields a reference to the
        // chosen member, and the assignment writes through it.
        auto again = [&w](Hooked& self) { w.DestroyImmediate(self); };
        (c.inOnDisable ? a.onDisable : a.onDestroy) = again;
        // Only the component is marked, and G stays alive. The second request then comes from
        // inside the hook while Step carries out the first, and must not start another round of
        // hooks.
        w.Destroy(a);
        w.Step(0.1);
        EXPECT_EQ(CountOf(trace, "A.OnDisable"), 1);
        EXPECT_EQ(CountOf(trace, "A.OnDestroy"), 1);
    }
}

TEST_F(HookSafetyTest, ASceneLoadedAtOnceFromAnUpdateLeavesTheCallerItsOldScene) {
    World w;
    w.RegisterScene("One", [this](World& world) { Add(world.CreateGameObject("A"), "A"); });
    w.RegisterScene("Two", [this](World& world) { Add(world.CreateGameObject("B"), "B"); });
    w.LoadSceneNow("One");
    auto* a = w.FindObjectOfType<Hooked>();
    ASSERT_NE(a, nullptr);
    std::string sceneSeen;
    int indexSeen = 0;
    a->onUpdate = [&](Hooked& self) {
        // Replaces the scene in the middle of A's Update. The two reads after it go through self,
        // so the object and its old scene must still be readable until the hook returns.
        self.world().LoadSceneNow("Two");
        sceneSeen = self.gameObject().scene().name();
        indexSeen = self.transform().GetSiblingIndex();
    };
    w.Step(0.1);
    EXPECT_EQ(sceneSeen, "One");
    // An index of -1 shows that A is no longer in any sibling list, although its scene can still
    // be named.
    EXPECT_EQ(indexSeen, -1);
    EXPECT_EQ(w.activeScene().name(), "Two");
    w.Step(0.1);
    // One update after two frames means B was not updated in the frame that loaded it, only in the
    // next.
    EXPECT_EQ(CountOf(trace, "B.Update"), 1);
}

TEST_F(HookSafetyTest, AnObjectMadeWhileTheOldSceneGoesIsDestroyedWithIt) {
    World w;
    w.RegisterScene("One", [this](World& world) { Add(world.CreateGameObject("A"), "A"); });
    w.RegisterScene("Two", [this](World& world) { Add(world.CreateGameObject("B"), "B"); });
    w.LoadSceneNow("One");
    auto& keeper = Add(w.CreateGameObject("Keeper"), "Keeper");
    w.DontDestroyOnLoad(keeper.gameObject());
    // The old scene's object destroys a persistent one, whose OnDestroy makes another.
    w.FindObjectOfType<Hooked>()->onDestroy = [&w, k = Ref<Hooked>(keeper)](Hooked&) {
        // This is the deferred Destroy, issued while the old scene is being torn down, so the
        // request arrives in the middle of that work.
        if (Hooked* p = k.Get()) w.Destroy(p->gameObject());
    };
    keeper.onDestroy = [this](Hooked& self) { Add(self.world().CreateGameObject("Late"), "Late"); };
    w.Step(0.1);
    trace.clear();
    // LoadScene only queues the change. The first Step carries it out, and the chain runs
    // A.OnDestroy, Keeper.OnDestroy, then Late; the second Step lets any destruction still pending
    // finish.
    w.LoadScene("Two");
    w.Step(0.1);
    w.Step(0.1);
    EXPECT_EQ(CountOf(trace, "Late.OnEnable"), 1);
    EXPECT_EQ(CountOf(trace, "Late.OnDisable"), 1);
    EXPECT_EQ(CountOf(trace, "Late.OnDestroy"), 1);
    // The one component left is B from scene Two; A, Keeper and Late are gone.
    EXPECT_EQ(w.liveComponentCount(), 1u);
    EXPECT_EQ(w.Find("Late"), nullptr);
}

}  // namespace
}  // namespace engine
