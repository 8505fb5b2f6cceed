#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputTypes.h"

namespace engine {

/// The frame's pointer, touch and key state, rebuilt in the Input phase from every source.
/// Each pointer changes phase at most once per frame: a press and a release that arrive in
/// the same frame are seen as a press this frame and a release the next, so no tap is lost.
/// The primary pointer is the oldest touch still on the screen.
class Input final : public WorldSystem {
public:
    Input();
    /// The world's input system, added on first use.
    static Input& Of(World& world);

    void OnPhase(FramePhase phase, World& world) override;
    /// Rebuilds the state from the sources; the Input phase calls it with the world's unscaled time.
    void Update(double now);

    /// Sources are polled in the order added, after the built-in queue.
    InputSource& AddSource(std::unique_ptr<InputSource> source);
    void RemoveSource(const InputSource& source);
    /// Queues an event for the next update (the app's feed and tests use this).
    void Push(InputEvent event) { queue.Push(std::move(event)); }

    // Primary pointer
    bool GetPointerDown() const { return primaryDown; }
    bool GetPointer() const { return primaryHeld; }
    bool GetPointerUp() const { return primaryUp; }
    /// The primary touch's position, else where a pointer was last seen.
    Vector2 pointerPosition() const { return position; }
    Vector2 pointerDelta() const { return delta; }

    // Touches, oldest first; touches that ended this frame are still listed with phase Ended.
    int touchCount() const { return static_cast<int>(touchList.size()); }
    const Touch& GetTouch(int index) const { return touchList[static_cast<size_t>(index)]; }
    const std::vector<Touch>& touches() const { return touchList; }
    const Touch* FindTouch(int fingerId) const;
    bool multiTouchEnabled() const { return multiTouch; }
    /// Off: only the first pointer pressed is tracked; others are ignored until it is released.
    void SetMultiTouchEnabled(bool enabled) { multiTouch = enabled; }

    // Keys by name
    bool GetKey(std::string_view name) const;
    bool GetKeyDown(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;

    /// Screen pixels, the same pixels as every pointer position.
    Vector2 screenSize() const { return screen; }
    float screenWidth() const { return screen.x; }
    float screenHeight() const { return screen.y; }
    void SetScreenSize(Vector2 size) { screen = size; }

private:
    void BeginFrame(double now);
    /// False when the event must wait for the next frame.
    bool Apply(const InputEvent& e);
    void EndFrame();
    Touch* Find(int fingerId);

    QueuedInputSource queue;
    std::vector<std::unique_ptr<InputSource>> sources;
    std::vector<InputEvent> deferred;

    std::vector<Touch> touchList;
    std::map<int, Vector2> frameStart;
    std::set<int> changedThisFrame;
    std::set<int> ignoredPointers;
    std::set<std::string, std::less<>> keysHeld, keysDown, keysUp, keysChanged;

    Vector2 screen = DefaultScreenSize;
    Vector2 position;
    Vector2 delta;
    int primaryId = -1;
    bool primaryDown = false, primaryHeld = false, primaryUp = false;
    bool multiTouch = true;
    double lastUpdate = -1.0;
    float frameDelta = 0.0f;
};

}  // namespace engine
