#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/InputTypes.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Canvas;
class Graphic;

/// One graphic under a screen point.
struct RaycastResult {
    Ref<GameObject> gameObject;
    int layer = 0;
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;
    int sortingOrder = 0;
    /// Position in drawing order; higher is drawn later (nearer the viewer).
    int drawIndex = 0;
};

struct ScreenRay {
    Vector3 origin;
    Vector3 direction;
};

/// Turns a screen point into a world ray through the camera that shows world-space canvases.
using ScreenRayProvider = std::function<std::optional<ScreenRay>(Vector2 screenPoint)>;

/// Routes the world's pointers to UI handlers every frame (in its Update): a press goes to the
/// nearest pointer-down (else click) handler at or above the topmost hit; a release over the
/// same handler clicks; a drag beyond the threshold goes to the nearest drag handler and
/// cancels the click. Canvas groups with blocksRaycasts off are transparent to pointers.
class EventSystem final : public Component {
public:
    /// Pixels a pointer must travel before a drag takes over from a press.
    float pixelDragThreshold = 10.0f;

    /// The first active event system of the world, or nullptr.
    static EventSystem* Current(World& world);

    /// Every raycast target under the point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
    bool IsPointerOverUI(Vector2 screenPoint);
    /// At the input's current pointer position.
    bool IsPointerOverUI();
    /// Whether any hit under the point is on that layer.
    bool IsPointerOverLayer(Vector2 screenPoint, int layer);

    /// Without one, world-space canvases take no pointer hits.
    void SetWorldRayProvider(ScreenRayProvider provider) { rayProvider = std::move(provider); }
    /// The gesture under way for a pointer, if any.
    const PointerEventData* FindPointer(int pointerId) const;

    /// Routes this frame's input state; Update calls it.
    void Process();

    void Reflect(Reflector& r) override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    void Press(const Touch& t);
    void Move(const Touch& t);
    void Release(int pointerId, Vector2 position, bool mayClick);
    bool HitsWorldSpace(Graphic& g, Vector2 screenPoint);

    std::map<int, PointerEventData> pointers;
    ScreenRayProvider rayProvider;
};

}  // namespace engine
