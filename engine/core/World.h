#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/core/WorldSystem.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace engine {

/// Builds a scene's objects; it runs inside a construction scope, so every Awake and
/// OnEnable of the scene runs after the whole scene exists and before any Start.
using SceneBuilder = std::function<void(World&)>;

/// Owns the scenes and the persistent set and runs the frame in a fixed order:
/// main-thread queue and input, pending Starts, physics steps (FixedUpdates, simulation,
/// triggers), Updates, delayed calls, routines, tweens, LateUpdates, drawing, then the
/// end of the frame (deferred destroys, then a pending scene load).
class World {
public:
    /// Without a clock the world runs on a FakeClock, as tests do.
    explicit World(std::unique_ptr<Clock> clock = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world most recently made current (each new world makes itself current).
    static World* Current();
    void MakeCurrent();

    // Time
    const Time& time() const { return frameTime; }
    Clock& clock() const { return *worldClock; }
    /// The fake clock when the world runs on one, else nullptr.
    FakeClock* fakeClock() const { return fake; }
    float timeScale() const { return requestedTimeScale; }
    /// Takes effect from the next frame.
    void SetTimeScale(float scale);
    void SetFixedDeltaTime(float seconds);
    /// One frame of dt seconds of real time; a fake clock advances by dt first.
    void Step(double dt);
    /// Frames of dt until `seconds` have passed (the last frame may be shorter).
    void RunFor(double seconds, double dt);
    /// One frame measured on the clock since the previous Tick (the app's loop).
    void Tick();

    // Objects
    /// A new active object in the active scene, or under parent.
    GameObject& CreateGameObject(std::string name = "GameObject", GameObject* parent = nullptr);
    /// Deferred to the end of the frame; the target stays reachable until then.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(Component& component);
    /// Moves a root object (or the root of the object's tree) to the persistent scene.
    void DontDestroyOnLoad(GameObject& object);

    // Lookups, in hierarchy order: the active scene first, then the persistent scene.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    /// A name finds the first active object of that name; "A/B" is a path from a root.
    GameObject* Find(std::string_view nameOrPath) const;
    /// Visits every object of every loaded scene, parents before children; stop by returning true.
    void ForEachObject(const std::function<bool(GameObject&)>& visit, bool includeInactive = true) const;

    // Scenes
    /// Build order is registration order.
    void RegisterScene(std::string name, SceneBuilder builder);
    int sceneCountInBuildSettings() const { return static_cast<int>(sceneTable.size()); }
    int SceneBuildIndex(std::string_view name) const;
    const std::string& SceneNameAt(int buildIndex) const;
    /// Takes effect at the end of the frame. False when no such scene is registered.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    /// Loads at once; for start-up and tests outside a frame.
    bool LoadSceneNow(std::string_view name);
    Scene& activeScene() const { return *currentScene; }
    Scene& persistentScene() const { return *persistent; }
    bool isSceneLoadPending() const { return pendingSceneIndex >= 0; }

    /// While one is alive, new and activated objects wait for their Awake and OnEnable;
    /// when the outermost ends they run in creation order.
    class ConstructionScope {
    public:
        explicit ConstructionScope(World& w);
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

    private:
        World& world;
    };

    // Systems
    template <class T, class... Args>
    T& AddSystem(Args&&... args);
    template <class T>
    T* GetSystem() const;
    template <class T>
    T& GetOrAddSystem();

    MainThreadQueue& mainThreadQueue() { return queue; }

    // Application
    void SetApplicationPaused(bool paused);
    void SetApplicationFocused(bool focused);
    bool isApplicationPaused() const { return appPaused; }
    /// Pause, then OnApplicationQuit with everything alive, then systems (the save flush),
    /// then teardown.
    void Quit();
    /// Game code asks to quit; the app's loop (or a test) notices and calls Quit.
    void RequestQuit() { quitRequested = true; }
    bool isQuitRequested() const { return quitRequested; }
    bool IsTearingDown() const { return tearingDown; }

    /// Components waiting for their first Start.
    size_t pendingStartCount() const { return startQueue.size(); }
    size_t liveComponentCount() const;

private:
    friend class GameObject;
    friend class Component;

    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };

    void RunFrame(double realDelta);
    void RunStarts();
    void RunFixedSteps();
    template <class Hook>
    void DispatchAll(const char* step, Hook hook);
    void RunSystems(FramePhase phase);
    void EndOfFrame();
    void ProcessDestroys();
    void PerformSceneLoad(int buildIndex);
    void Teardown();

    void RegisterComponent(Component& c);
    void UnregisterComponent(Component& c);
    /// Brings every component's Awake/OnEnable/OnDisable in line with its object's state.
    void SyncActivation(GameObject& go);
    void SyncComponent(Component& c);
    void RequestSync(GameObject& go);
    void QueueStart(Component& c);
    void DestroyObjectNow(GameObject& go);
    void DestroyAllRoots(Scene& scene);
    void DestroyComponentNow(Component& c);
    void MarkDestroying(GameObject& go);
    void SignalDisableTree(GameObject& go);
    void SignalDestroyTree(GameObject& go);
    void NotifyDeactivated(GameObject& go);
    /// Systems' callbacks are guarded like components' hooks: a throw is logged, the rest go on.
    template <class F>
    void ForEachSystem(const char* step, F&& f);
    void NotifyObjectDeactivated(GameObject& go);
    void NotifyComponentDestroyed(Component& c);
    void Bury(std::unique_ptr<GameObject> go);
    void FreeGraveyard();
    void ForEachIn(const Scene& scene, const std::function<bool(GameObject&)>& visit, bool includeInactive) const;

    template <class F>
    bool Guard(Component& c, const char* step, F&& f);

    std::unique_ptr<Clock> worldClock;
    FakeClock* fake = nullptr;
    Time frameTime;
    float requestedTimeScale = 1.0f;
    double fixedAccumulator = 0.0;
    double startRealTime = 0.0;
    double lastTick = -1.0;

    std::unique_ptr<Scene> currentScene;
    std::unique_ptr<Scene> persistent;
    std::vector<SceneEntry> sceneTable;
    int pendingSceneIndex = -1;

    std::vector<Component*> dispatchList;
    size_t dispatchTombstones = 0;
    int dispatchDepth = 0;
    // Hooks and frames on the stack: while above zero, destroyed memory is not freed.
    int callbackDepth = 0;
    std::vector<Ref<Component>> startQueue;
    int constructionDepth = 0;
    std::vector<Ref<GameObject>> pendingSync;
    std::vector<Ref<GameObject>> destroyObjects;
    std::vector<Ref<Component>> destroyComponents;
    std::vector<std::unique_ptr<GameObject>> graveyardObjects;
    std::vector<std::unique_ptr<Scene>> graveyardScenes;
    std::vector<std::unique_ptr<Component>> graveyardComponents;

    std::vector<std::pair<std::type_index, std::unique_ptr<WorldSystem>>> systems;
    MainThreadQueue queue;

    bool appPaused = false;
    bool quitRequested = false;
    bool quitting = false;
    bool tearingDown = false;
};

void Destroy(GameObject& object);
void Destroy(Component& component);

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    ForEachObject(
        [&](GameObject& go) {
            if (T* t = go.GetComponent<T>()) {
                found = t;
                return true;
            }
            return false;
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    ForEachObject(
        [&](GameObject& go) {
            for (T* t : go.GetComponents<T>()) out.push_back(t);
            return false;
        },
        includeInactive);
    return out;
}

template <class T, class... Args>
T& World::AddSystem(Args&&... args) {
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *system;
    systems.emplace_back(std::type_index(typeid(T)), std::move(system));
    return ref;
}

template <class T>
T* World::GetSystem() const {
    for (const auto& [type, system] : systems) {
        if (type == std::type_index(typeid(T))) return static_cast<T*>(system.get());
    }
    return nullptr;
}

template <class T>
T& World::GetOrAddSystem() {
    if (T* existing = GetSystem<T>()) return *existing;
    return AddSystem<T>();
}

}  // namespace engine
