/*
 * Drives the frame loop and owns the scenes, the objects in them and the engine systems. A frame
 * updates the time values, runs starts, fixed steps, updates and system phases in a set order,
 * then applies deferred destroys and any scene load. Components are reached through a flat
 * dispatch list whose removed entries stay as nulls until they are compacted. Destroying runs the
 * hooks and invalidates handles first, while memory waits in a graveyard. Hooks may re-enter most
 * of this, so the loops walk by index, swap queues out or hold Refs.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
World*& CurrentWorld() {
    static World* current = nullptr;
    return current;
}
// Absorbs floating-point error in summed times, so a total that lands a hair under a full step
// still counts as one.
constexpr double FixedStepEpsilon = 1e-9;
constexpr float MaxTimeScale = 100.0f;
constexpr float MinFixedDeltaTime = 0.0005f;
// OnDestroy handlers may destroy more objects; this bounds a runaway chain.
constexpr int MaxDestroyRounds = 64;
}  // namespace

World::World(std::unique_ptr<Clock> clock) : worldClock(std::move(clock)) {
    // The fake pointer is set whenever the clock is a FakeClock, supplied or made here, and Step
    // uses it to move time by hand. With another clock it stays null.
    if (!worldClock) {
        auto f = std::make_unique<FakeClock>();
        fake = f.get();
        worldClock = std::move(f);
    } else {
        fake = dynamic_cast<FakeClock*>(worldClock.get());
    }
    startRealTime = worldClock->Now();
    currentScene = std::make_unique<Scene>("Untitled", -1);
    persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    MakeCurrent();
}

World::~World() {
    if (!tearingDown) Teardown();
    // Teardown keeps the graveyard when it runs inside a hook, so there may still be memory to
    // free here.
    FreeGraveyard();
    // Systems go last: components' OnDestroy may still reach them during teardown.
    systems.clear();
    if (CurrentWorld() == this) CurrentWorld() = nullptr;
}

World* World::Current() { return CurrentWorld(); }
void World::MakeCurrent() { CurrentWorld() = this; }

// Takes effect at the next frame, when RunFrame copies the request. NaN fails the comparison below
// and becomes 0 just as a negative does, while 1000 is cut to 100.
void World::SetTimeScale(float scale) {
    // A non-finite or huge scale would make the fixed-step loop run without end.
    if (!(scale >= 0.0f)) scale = 0.0f;
    requestedTimeScale = std::min(scale, MaxTimeScale);
}

// The fixed-step loop subtracts this value until the accumulator runs out, so zero would never end
// and a tiny value would take a huge number of steps. NaN fails the comparison; a refused value
// leaves the old one in place.
void World::SetFixedDeltaTime(float seconds) {
    if (seconds >= MinFixedDeltaTime && std::isfinite(seconds)) {
        frameTime.fixedDeltaTime = seconds;
    } else {
        Log::Error(Str("Fixed time step ", seconds, " s refused; it must be at least ", MinFixedDeltaTime, " s"));
    }
}

void World::Step(double dt) {
    if (dt < 0) dt = 0;
    // The clock moves before the frame runs, so realtimeSinceStartup already includes this step.
    if (fake) fake->Advance(dt);
    RunFrame(dt);
}

// The last step is shortened to land on the total: 1.0 s at 0.3 runs steps of 0.3, 0.3, 0.3 and
// 0.1. The epsilon prevents an extra, nearly empty frame from rounding, and a quit inside a step
// ends the loop.
void World::RunFor(double seconds, double dt) {
    if (dt <= 0) return;
    double done = 0;
    while (done + FixedStepEpsilon < seconds && !tearingDown) {
        double step = std::min(dt, seconds - done);
        Step(step);
        done += step;
    }
}

void World::Tick() {
    double now = worldClock->Now();
    // A negative lastTick means there was no earlier tick, so the first frame gets a zero delta
    // instead of the whole clock reading.
    double dt = lastTick < 0 ? 0.0 : now - lastTick;
    lastTick = now;
    RunFrame(dt);
}

// Runs one hook and logs what it throws, so a failing component does not cut short the pass for
// the others. The raised callbackDepth tells Teardown that a hook is on the stack and that buried
// memory must stay.
template <class F>
bool World::Guard(Component& c, const char* step, F&& f) {
    ++callbackDepth;
    bool ok = false;
    try {
        f();
        ok = true;
    } catch (const std::exception& e) {
        Log::Error(Str("Exception in ", step, " of ", c.TypeName(), " on '", c.gameObject().name(), "': ", e.what()));
    } catch (...) {
        Log::Error(Str("Exception in ", step, " of ", c.TypeName(), " on '", c.gameObject().name(), "'"));
    }
    --callbackDepth;
    return ok;
}

void World::RunFrame(double realDelta) {
    if (tearingDown) return;
    // Held for the whole frame, so a quit from a system phase, which does not go through Guard,
    // also leaves the graveyard to EndOfFrame.
    ++callbackDepth;
    MakeCurrent();
    Time& t = frameTime;
    // Copied once, so a hook that changes the scale does not alter the frame already running.
    t.timeScale = requestedTimeScale;
    t.frameCount++;
    t.unscaledDeltaTime = static_cast<float>(realDelta);
    // Clamped before scaling, so the limit applies to real time: a 0.5 s hitch with a maximum of
    // 0.1 and a scale of 2 gives a deltaTime of 0.2. The unscaled values still record the full
    // 0.5.
    double clamped = std::min(realDelta, static_cast<double>(t.maximumDeltaTime));
    double scaled = clamped * t.timeScale;
    t.deltaTime = static_cast<float>(scaled);
    t.time += scaled;
    t.unscaledTime += realDelta;
    t.realtimeSinceStartup = worldClock->Now() - startRealTime;

    queue.Drain();
    RunSystems(FramePhase::Input);
    // Starts come before the fixed steps and Update because DispatchAll skips components that have
    // not started.
    RunStarts();
    fixedAccumulator += scaled;
    RunFixedSteps();
    DispatchAll("Update", [](Component& c) { c.Update(); });
    RunSystems(FramePhase::DelayedCalls);
    RunSystems(FramePhase::Routines);
    RunSystems(FramePhase::Tweens);
    DispatchAll("LateUpdate", [](Component& c) { c.LateUpdate(); });
    RunSystems(FramePhase::Draw);
    EndOfFrame();
    --callbackDepth;
}

void World::RunStarts() {
    // Starts queued while these run (objects made in a Start) wait for the next frame.
    std::vector<Ref<Component>> batch;
    batch.swap(startQueue);
    // Creation order, whatever order the components woke in.
    std::stable_sort(batch.begin(), batch.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
        const Component* ca = a.Get();
        const Component* cb = b.Get();
        // Dead handles sort last and are skipped below. Slots follow registration order, and
        // compaction preserves that order.
        uint32_t sa = ca ? ca->dispatchSlot : UINT32_MAX;
        uint32_t sb = cb ? cb->dispatchSlot : UINT32_MAX;
        return sa < sb;
    });
    for (auto& ref : batch) {
        Component* c = ref.Get();
        if (!c) continue;
        // Cleared even when the component is then skipped, so one that was disabled before its
        // Start can be queued again by its next enable.
        c->startQueued = false;
        if (c->started || !c->enableSignalled || c->pendingDestroy) continue;
        c->started = true;
        ++dispatchDepth;
        Guard(*c, "Start", [c] { c->Start(); });
        --dispatchDepth;
    }
}

// Spends the accumulated time in whole steps and carries the rest: 0.05 s at a step of 0.02 runs
// two and keeps 0.01. The step length is read once, so a change made by a hook applies from the
// next frame.
void World::RunFixedSteps() {
    Time& t = frameTime;
    const double fixed = t.fixedDeltaTime;
    float frameDelta = t.deltaTime;
    while (fixedAccumulator + FixedStepEpsilon >= fixed && !tearingDown) {
        fixedAccumulator -= fixed;
        t.inFixedTimeStep = true;
        // Hooks in a fixed step see the step length as deltaTime; the frame's own value is put
        // back before Update runs.
        t.deltaTime = static_cast<float>(fixed);
        t.fixedTime += fixed;
        DispatchAll("FixedUpdate", [](Component& c) { c.FixedUpdate(); });
        RunSystems(FramePhase::FixedSimulation);
        t.inFixedTimeStep = false;
        t.deltaTime = frameDelta;
    }
    // The epsilon can let a step run slightly early and leave a tiny negative remainder.
    if (fixedAccumulator < 0) fixedAccumulator = 0;
}

template <class Hook>
void World::DispatchAll(const char* step, Hook hook) {
    ++dispatchDepth;
    // Components added during the pass are appended; they are not started yet, so
    // they are skipped until their Start has run.
    for (size_t i = 0; i < dispatchList.size(); ++i) {
        // A component destroyed during the pass has its entry nulled, not erased, so the index
        // does not skip a neighbour.
        Component* c = dispatchList[i];
        if (!c || !c->started || !c->enableSignalled) continue;
        Guard(*c, step, [&] { hook(*c); });
    }
    --dispatchDepth;
}

template <class F>
void World::ForEachSystem(const char* step, F&& f) {
    // By index: a system may add another from inside its callback.
    for (size_t i = 0; i < systems.size(); ++i) {
        // Adding a system may reallocate the vector, so the callback works on the system itself
        // and not on its entry.
        WorldSystem* s = systems[i].second.get();
        try {
            f(*s);
        } catch (const std::exception& e) {
            Log::Error(Str("Exception in ", step, " of engine system ", DemangledName(systems[i].first.name()), ": ",
                           e.what()));
        } catch (...) {
            Log::Error(Str("Exception in ", step, " of engine system ", DemangledName(systems[i].first.name())));
        }
    }
}

void World::RunSystems(FramePhase phase) {
    // Systems have had their teardown; a quit inside the frame ends their phases.
    if (tearingDown) return;
    ForEachSystem("OnPhase", [&](WorldSystem& s) { s.OnPhase(phase, *this); });
}

// Destroys come first, so objects already marked go before a scene load clears the rest. The
// graveyard is freed after both, when the frame's hooks have returned.
void World::EndOfFrame() {
    ProcessDestroys();
    if (pendingSceneIndex >= 0 && !tearingDown) {
        int index = pendingSceneIndex;
        // Reset before loading, so a LoadScene made by a hook during the load is kept for the next
        // frame.
        pendingSceneIndex = -1;
        PerformSceneLoad(index);
    }
    FreeGraveyard();
    // Compacts only when there are more than 64 nulls and they exceed a quarter of the list: 100
    // nulls among 300 entries qualify, 100 among 500 do not. It waits until the dispatch passes
    // are over because it moves entries that they walk by index.
    if (dispatchTombstones > 64 && dispatchTombstones * 4 > dispatchList.size()) {
        size_t w = 0;
        for (size_t r = 0; r < dispatchList.size(); ++r) {
            if (Component* c = dispatchList[r]) {
                // UnregisterComponent finds an entry by its stored slot, so the slot must move
                // with the component.
                c->dispatchSlot = static_cast<uint32_t>(w);
                dispatchList[w++] = c;
            }
        }
        dispatchList.resize(w);
        dispatchTombstones = 0;
    }
    ForEachSystem("OnFrameEnd", [&](WorldSystem& s) { s.OnFrameEnd(*this); });
}

// Each round swaps the queues out first, so destroys requested by hooks form the next round
// instead of growing the lists being walked. Refs drop entries that an earlier destroy has already
// taken.
void World::ProcessDestroys() {
    for (int round = 0; round < MaxDestroyRounds; ++round) {
        if (destroyObjects.empty() && destroyComponents.empty()) return;
        std::vector<Ref<Component>> comps;
        comps.swap(destroyComponents);
        std::vector<Ref<GameObject>> objs;
        objs.swap(destroyObjects);
        for (auto& r : comps) {
            if (Component* c = r.Get()) DestroyComponentNow(*c);
        }
        for (auto& r : objs) {
            if (GameObject* go = r.Get()) DestroyObjectNow(*go);
        }
    }
    Log::Error("Destroy chain did not settle; the rest waits for the next frame");
}

// --- objects -------------------------------------------------------------------------

GameObject& World::CreateGameObject(std::string name, GameObject* parent) {
    auto go = std::unique_ptr<GameObject>(new GameObject());
    GameObject& ref = *go;
    ref.objectName = std::move(name);
    ref.ownerWorld = this;
    // The Transform is placed directly in the component list and not registered for dispatch, so
    // it gets no lifecycle hooks.
    auto transform = std::unique_ptr<Transform>(new Transform());
    transform->owner = &ref;
    ref.transformComponent = transform.get();
    ref.components.push_back(std::move(transform));
    // An object made under a parent that awaits its destroy becomes a root of the current scene,
    // so it does not die with that parent.
    if (parent && !parent->pendingDestroy) {
        ref.ownerScene = parent->ownerScene;
        ref.parentObject = parent;
        parent->children.push_back(std::move(go));
    } else {
        ref.ownerScene = currentScene.get();
        currentScene->roots.push_back(std::move(go));
    }
    bool parentActive = ref.parentObject ? ref.parentObject->isActiveInHierarchy : true;
    ref.isActiveInHierarchy = parentActive && ref.isActiveSelf;
    return ref;
}

void World::RegisterComponent(Component& c) {
    c.dispatchSlot = static_cast<uint32_t>(dispatchList.size());
    dispatchList.push_back(&c);
}

void World::UnregisterComponent(Component& c) {
    // The identity check keeps a component that does not own this slot from clearing another's
    // entry. Resetting the slot afterwards makes a second call harmless to the tombstone count.
    if (c.dispatchSlot < dispatchList.size() && dispatchList[c.dispatchSlot] == &c) {
        dispatchList[c.dispatchSlot] = nullptr;
        ++dispatchTombstones;
    }
    c.dispatchSlot = UINT32_MAX;
}

size_t World::liveComponentCount() const { return dispatchList.size() - dispatchTombstones; }

void World::RequestSync(GameObject& go) {
    // While a scene is being built, activation is held back so that no Awake runs on a half-built
    // scene; the outermost ConstructionScope performs it.
    if (constructionDepth > 0) {
        pendingSync.emplace_back(&go);
        return;
    }
    SyncActivation(go);
}

void World::QueueStart(Component& c) {
    if (c.started || c.startQueued) return;
    c.startQueued = true;
    startQueue.emplace_back(&c);
}

// Brings one component's hooks in line with its state: Awake runs once, the first time the object
// is active, then OnEnable and OnDisable run on changes only. A component on an object that has
// never been active therefore gets none of them.
void World::SyncComponent(Component& c) {
    if (!c.IsAlive() || c.destroying) return;
    GameObject& go = *c.owner;
    if (&c == go.transformComponent) return;
    if (go.isActiveInHierarchy && !c.awoken && !c.pendingDestroy) {
        c.awoken = true;
        Guard(c, "Awake", [&] { c.Awake(); });
    }
    // Awake may have changed the object's state; read it again. A component awaiting its
    // destroy is never enabled again, but it is disabled as soon as it is off.
    bool want = c.IsAlive() && c.owner->isActiveInHierarchy && c.enabledSelf && c.awoken;
    if (want && !c.enableSignalled && !c.pendingDestroy) {
        // Set before the hook, so a sync triggered from inside OnEnable does not run it again. The
        // hook may also disable the component, hence the second look before queueing its Start.
        c.enableSignalled = true;
        Guard(c, "OnEnable", [&] { c.OnEnable(); });
        if (c.enableSignalled) QueueStart(c);
    } else if (!want && c.enableSignalled) {
        c.enableSignalled = false;
        Guard(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

// Components are synced before children, so a parent wakes ahead of its descendants. The Ref to
// the object itself ends the walk if a hook destroys it.
void World::SyncActivation(GameObject& go) {
    if (!go.IsAlive()) return;
    Ref<GameObject> self(&go);
    // Hooks may destroy components and children of this object, which shifts the lists;
    // walk what was there (newcomers sync themselves as they arrive).
    std::vector<Ref<Component>> components;
    components.reserve(go.components.size());
    for (auto& c : go.components) components.emplace_back(c.get());
    for (auto& r : components) {
        if (Component* c = r.Get()) SyncComponent(*c);
        if (!self.Get()) return;
    }
    std::vector<Ref<GameObject>> children;
    children.reserve(go.children.size());
    for (auto& child : go.children) children.emplace_back(child.get());
    for (auto& r : children) {
        if (GameObject* child = r.Get()) SyncActivation(*child);
        if (!self.Get()) return;
    }
}

void World::NotifyDeactivated(GameObject& go) {
    NotifyObjectDeactivated(go);
    for (size_t i = 0; i < go.children.size(); ++i) {
        // A child switched off by its own flag was already inactive, so its subtree is not
        // reported again.
        if (go.children[i]->isActiveSelf) NotifyDeactivated(*go.children[i]);
    }
}

void World::NotifyObjectDeactivated(GameObject& go) {
    ForEachSystem("OnObjectDeactivated", [&](WorldSystem& s) { s.OnObjectDeactivated(go); });
}

void World::NotifyComponentDestroyed(Component& c) {
    ForEachSystem("OnComponentDestroyed", [&](WorldSystem& s) { s.OnComponentDestroyed(c); });
}

// Only marks and queues; the object stays alive and its handles keep resolving until
// ProcessDestroys runs. Repeated calls are ignored through the flag.
void World::Destroy(GameObject& object) {
    if (object.pendingDestroy || !object.IsAlive()) return;
    object.pendingDestroy = true;
    destroyObjects.emplace_back(&object);
}

void World::Destroy(Component& component) {
    if (component.pendingDestroy || !component.IsAlive()) return;
    if (&component == component.owner->transformComponent) {
        Log::Error(Str("Cannot destroy the Transform of '", component.owner->name(), "'; destroy the object instead"));
        return;
    }
    component.pendingDestroy = true;
    destroyComponents.emplace_back(&component);
}

// Runs the hooks and invalidates handles before returning; only the memory waits for the graveyard
// to be emptied.
void World::DestroyImmediate(GameObject& object) {
    if (!object.IsAlive()) return;
    DestroyObjectNow(object);
}

void World::DestroyImmediate(Component& component) {
    if (!component.IsAlive()) return;
    if (&component == component.owner->transformComponent) {
        Log::Error(Str("Cannot destroy the Transform of '", component.owner->name(), "'; destroy the object instead"));
        return;
    }
    DestroyComponentNow(component);
}

// Flags the whole tree before any hook runs, so a hook that destroys part of the same tree returns
// early instead of changing lists under the walk.
void World::MarkDestroying(GameObject& go) {
    go.pendingDestroy = true;
    go.destroying = true;
    for (auto& c : go.components) {
        c->pendingDestroy = true;
        c->destroying = true;
    }
    for (auto& child : go.children) MarkDestroying(*child);
}

// Goes parent first and clears the active flag before the hooks, so they see their object as
// inactive. Systems hear only about objects that were active until now.
void World::SignalDisableTree(GameObject& go) {
    bool wasActive = go.isActiveInHierarchy;
    go.isActiveInHierarchy = false;
    for (size_t i = 0; i < go.components.size(); ++i) {
        Component& c = *go.components[i];
        if (c.enableSignalled) {
            c.enableSignalled = false;
            Guard(c, "OnDisable", [&] { c.OnDisable(); });
        }
    }
    if (wasActive) NotifyObjectDeactivated(go);
    for (size_t i = 0; i < go.children.size(); ++i) SignalDisableTree(*go.children[i]);
}

// Goes children first. All of an object's OnDestroy hooks run before any of its own handles is
// invalidated, so its components can still reach each other through Refs. Components that never
// woke get no OnDestroy.
void World::SignalDestroyTree(GameObject& go) {
    for (size_t i = 0; i < go.children.size(); ++i) SignalDestroyTree(*go.children[i]);
    for (size_t i = 0; i < go.components.size(); ++i) {
        Component& c = *go.components[i];
        if (c.awoken) Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
    for (size_t i = 0; i < go.components.size(); ++i) {
        Component& c = *go.components[i];
        c.InvalidateHandle();
        UnregisterComponent(c);
        NotifyComponentDestroyed(c);
    }
    go.InvalidateHandle();
}

void World::FreeGraveyard() {
    // Scenes go last because dead objects still point to the scene that owned them.
    graveyardComponents.clear();
    graveyardObjects.clear();
    graveyardScenes.clear();
}

void World::Bury(std::unique_ptr<GameObject> go) {
    // Memory lingers to the end of the frame, so a caller up the stack that destroyed
    // its own object can still return through it safely.
    graveyardObjects.push_back(std::move(go));
}

void World::DestroyObjectNow(GameObject& go) {
    // A hook of a tree being destroyed may destroy it (or part of it) again; the walk
    // already under way finishes the job, and no list it walks shifts under it.
    if (!go.IsAlive() || go.destroying) return;
    MarkDestroying(go);
    SignalDisableTree(go);
    SignalDestroyTree(go);
    std::vector<std::unique_ptr<GameObject>>& siblings = go.parentObject ? go.parentObject->children : go.ownerScene->roots;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == &go; });
    if (it != siblings.end()) {
        // Ownership is taken before the erase, which would otherwise delete the object at once
        // while a caller may still be running inside it.
        std::unique_ptr<GameObject> owned = std::move(*it);
        siblings.erase(it);
        owned->parentObject = nullptr;
        Bury(std::move(owned));
    }
}

void World::DestroyAllRoots(Scene& scene) {
    // OnDestroy may create objects in the dying scene; they go too, within a bound.
    for (int round = 0; round < MaxDestroyRounds && !scene.roots.empty(); ++round) {
        while (!scene.roots.empty()) {
            GameObject& last = *scene.roots.back();
            if (last.IsAlive()) {
                DestroyObjectNow(last);
            } else {
                Bury(std::move(scene.roots.back()));
                scene.roots.pop_back();
            }
        }
    }
    while (!scene.roots.empty()) {
        Bury(std::move(scene.roots.back()));
        scene.roots.pop_back();
    }
}

// Does for one component what DestroyObjectNow does for a tree, with OnDisable before OnDestroy.
// If the owner is itself being destroyed, that walk handles the component.
void World::DestroyComponentNow(Component& c) {
    if (!c.IsAlive() || c.destroying || c.owner->destroying) return;
    c.destroying = true;
    c.pendingDestroy = true;
    if (c.enableSignalled) {
        c.enableSignalled = false;
        Guard(c, "OnDisable", [&] { c.OnDisable(); });
    }
    if (c.awoken) Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
    c.InvalidateHandle();
    UnregisterComponent(c);
    NotifyComponentDestroyed(c);
    auto& list = c.owner->components;
    // Looked up only after the hooks, which may have added or removed components and shifted the
    // list.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        graveyardComponents.push_back(std::move(*it));
        list.erase(it);
    }
}

void World::DontDestroyOnLoad(GameObject& object) {
    // Only roots are listed in a scene, so the request applies to the topmost parent and carries
    // the whole tree with it.
    GameObject* root = &object;
    while (root->parentObject) root = root->parentObject;
    if (root->ownerScene == persistent.get()) return;
    auto& roots = root->ownerScene->roots;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == root; });
    if (it == roots.end()) return;
    std::unique_ptr<GameObject> owned = std::move(*it);
    roots.erase(it);
    // Each descendant needs the new scene too: objects created under it copy the parent's scene,
    // and a root is removed through the list of the scene it names.
    std::function<void(GameObject&)> setScene = [&](GameObject& g) {
        g.ownerScene = persistent.get();
        for (auto& child : g.children) setScene(*child);
    };
    setScene(*owned);
    persistent->roots.push_back(std::move(owned));
}

// --- lookups -------------------------------------------------------------------------

void World::ForEachIn(const Scene& scene, const std::function<bool(GameObject&)>& visit, bool includeInactive) const {
    // Visits depth first, parent before children, and stops everything once the visitor returns
    // true. A dead object ends its branch, and so does an inactive one unless those were asked
    // for, since nothing below it can be active.
    std::function<bool(GameObject&)> walk = [&](GameObject& go) -> bool {
        if (!go.IsAlive()) return false;
        if (!includeInactive && !go.isActiveInHierarchy) return false;
        if (visit(go)) return true;
        for (size_t i = 0; i < go.children.size(); ++i) {
            if (walk(*go.children[i])) return true;
        }
        return false;
    };
    for (size_t i = 0; i < scene.roots.size(); ++i) {
        if (walk(*scene.roots[i])) return;
    }
}

void World::ForEachObject(const std::function<bool(GameObject&)>& visit, bool includeInactive) const {
    bool stopped = false;
    auto wrapped = [&](GameObject& go) {
        stopped = visit(go);
        return stopped;
    };
    ForEachIn(*currentScene, wrapped, includeInactive);
    // The persistent scene comes second, so a match in the current scene wins.
    if (!stopped) ForEachIn(*persistent, wrapped, includeInactive);
}

GameObject* World::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    ForEachObject(
        [&](GameObject& go) {
            if (go.objectTag == tag) {
                found = &go;
                return true;
            }
            return false;
        },
        false);
    return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    ForEachObject(
        [&](GameObject& go) {
            if (go.objectTag == tag) out.push_back(&go);
            return false;
        },
        false);
    return out;
}

// Without a slash the name matches an active object at any depth. With one, "/Base/Turret/Gun"
// looks for a root named "Base" and then for "Turret/Gun" below it; if that root has no active
// match, other roots of the same name are tried.
GameObject* World::Find(std::string_view nameOrPath) const {
    std::string_view path = nameOrPath;
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    if (slash == std::string_view::npos) {
        GameObject* found = nullptr;
        ForEachObject(
            [&](GameObject& go) {
                if (go.objectName == path) {
                    found = &go;
                    return true;
                }
                return false;
            },
            false);
        return found;
    }
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = path.substr(slash + 1);
    for (const Scene* scene : {currentScene.get(), persistent.get()}) {
        for (const auto& root : scene->roots) {
            if (root->objectName != rootName || !root->IsAlive()) continue;
            if (GameObject* hit = root->FindChild(rest); hit && hit->isActiveInHierarchy) return hit;
        }
    }
    return nullptr;
}

// --- scenes --------------------------------------------------------------------------

void World::RegisterScene(std::string name, SceneBuilder builder) {
    // Registering a name again replaces its builder but keeps its place, so build indices already
    // handed out stay valid.
    for (auto& entry : sceneTable) {
        if (entry.name == name) {
            entry.builder = std::move(builder);
            return;
        }
    }
    sceneTable.push_back({std::move(name), std::move(builder)});
}

int World::SceneBuildIndex(std::string_view name) const {
    for (size_t i = 0; i < sceneTable.size(); ++i) {
        if (sceneTable[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

const std::string& World::SceneNameAt(int buildIndex) const {
    // The function returns a reference, so the out-of-range case needs a string that outlives the
    // call.
    static const std::string empty;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(sceneTable.size())) return empty;
    return sceneTable[buildIndex].name;
}

// Only records the request; the load runs in EndOfFrame, so of several calls in one frame the last
// valid one wins.
bool World::LoadScene(std::string_view name) {
    int index = SceneBuildIndex(name);
    if (index < 0) {
        Log::Error(Str("Scene '", name, "' is not in the build list"));
        return false;
    }
    pendingSceneIndex = index;
    return true;
}

bool World::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(sceneTable.size())) {
        Log::Error(Str("Scene build index ", buildIndex, " is out of range"));
        return false;
    }
    pendingSceneIndex = buildIndex;
    return true;
}

bool World::LoadSceneNow(std::string_view name) {
    int index = SceneBuildIndex(name);
    if (index < 0) {
        Log::Error(Str("Scene '", name, "' is not in the build list"));
        return false;
    }
    // The current scene is destroyed within this call, so handles to its objects read empty on
    // return.
    PerformSceneLoad(index);
    return true;
}

void World::PerformSceneLoad(int buildIndex) {
    // The old scene goes first, with its OnDisable and OnDestroy, before anything new wakes.
    // A deferred destroy run here may make objects in it again; they go too, within a bound.
    for (int round = 0; round < MaxDestroyRounds; ++round) {
        DestroyAllRoots(*currentScene);
        ProcessDestroys();
        if (currentScene->roots.empty()) break;
    }
    currentScene->loaded = false;
    // Its dead objects still name it until they are freed (a load from a hook leaves the
    // caller standing on one).
    graveyardScenes.push_back(std::move(currentScene));
    currentScene = std::make_unique<Scene>(sceneTable[buildIndex].name, buildIndex);
    // Declared before the builder runs, so its destructor wakes the new objects afterwards. Those
    // made before a caught exception wake as well.
    ConstructionScope scope(*this);
    if (sceneTable[buildIndex].builder) {
        try {
            sceneTable[buildIndex].builder(*this);
        } catch (const std::exception& e) {
            Log::Error(Str("Exception while building scene '", sceneTable[buildIndex].name, "': ", e.what()));
        }
    }
}

World::ConstructionScope::ConstructionScope(World& w) : world(w) { ++world.constructionDepth; }

World::ConstructionScope::~ConstructionScope() {
    // Nested scopes leave the work to the outermost one. Each batch is swapped out, and objects
    // destroyed by an earlier hook are passed over through their Refs.
    if (--world.constructionDepth > 0) return;
    // Awake/OnEnable may create more objects; those are synced as they arrive.
    while (!world.pendingSync.empty()) {
        std::vector<Ref<GameObject>> batch;
        batch.swap(world.pendingSync);
        for (auto& r : batch) {
            if (GameObject* go = r.Get()) world.SyncActivation(*go);
        }
    }
}

// --- application ---------------------------------------------------------------------

void World::SetApplicationPaused(bool paused) {
    if (tearingDown) return;
    appPaused = paused;
    for (size_t i = 0; i < dispatchList.size(); ++i) {
        Component* c = dispatchList[i];
        // Being enabled is enough here: a component still waiting for its Start is told as well,
        // unlike in DispatchAll.
        if (!c || !c->enableSignalled) continue;
        Guard(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    }
    ForEachSystem("OnApplicationPause", [&](WorldSystem& s) { s.OnApplicationPause(*this, paused); });
}

void World::SetApplicationFocused(bool focused) {
    if (tearingDown) return;
    for (size_t i = 0; i < dispatchList.size(); ++i) {
        Component* c = dispatchList[i];
        if (!c || !c->enableSignalled) continue;
        Guard(*c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); });
    }
    ForEachSystem("OnApplicationFocus", [&](WorldSystem& s) { s.OnApplicationFocus(*this, focused); });
}

void World::Quit() {
    if (quitting || tearingDown) return;
    // Set first, so a hook that calls Quit again returns at once. Components get a pause, unless
    // already paused, then the quit hook, and only then are the objects destroyed.
    quitting = true;
    if (!appPaused) SetApplicationPaused(true);
    for (size_t i = 0; i < dispatchList.size(); ++i) {
        Component* c = dispatchList[i];
        if (!c || !c->enableSignalled) continue;
        Guard(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
    }
    ForEachSystem("OnApplicationQuit", [&](WorldSystem& s) { s.OnApplicationQuit(*this); });
    Teardown();
}

void World::Teardown() {
    if (tearingDown) return;
    // Set before any hook runs: it stops further frames, system phases and pause or focus calls,
    // and makes a nested Teardown return.
    tearingDown = true;
    World* wasCurrent = Current();
    MakeCurrent();
    // Systems are told while the objects still exist; the objects are destroyed after that.
    ForEachSystem("OnTeardown", [&](WorldSystem& s) { s.OnTeardown(*this); });
    ProcessDestroys();
    // An OnDestroy may make objects in either scene (new roots land in the active one,
    // already emptied); they are torn down as well, within a bound.
    for (int round = 0; round < MaxDestroyRounds; ++round) {
        if (currentScene->roots.empty() && persistent->roots.empty()) break;
        for (Scene* scene : {currentScene.get(), persistent.get()}) DestroyAllRoots(*scene);
        ProcessDestroys();
    }
    // Quit may come from inside a hook; the memory of everything up the stack stays until
    // the frame ends or the world goes.
    if (callbackDepth == 0) FreeGraveyard();
    startQueue.clear();
    pendingSync.clear();
    // A world torn down while another was current leaves that one current.
    if (wasCurrent && wasCurrent != this) wasCurrent->MakeCurrent();
}

// Goes through the object's own world, which need not be the current one.
void Destroy(GameObject& object) { object.world().Destroy(object); }
void Destroy(Component& component) { component.world().Destroy(component); }

}  // namespace engine
