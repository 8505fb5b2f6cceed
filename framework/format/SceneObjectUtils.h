#pragma once

#include <type_traits>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class Camera;
class RectTransform;
class Template;
class Transform;
}  // namespace engine

namespace Quorvel::Utility {

/// Object helpers that the game's features call directly. They act on the current world
/// (its active scene, event system, input and main camera). Main thread only.
class SceneObjectUtils {
public:
    /// A clone with no parent, at the original's own world position and rotation; nullptr
    /// (logged by the engine) when it cannot be made.
    static engine::GameObject* Instantiate(engine::GameObject& original);
    static engine::GameObject* Instantiate(const engine::Template& source);
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static T* Instantiate(T& original) {
        T* copy = engine::Instantiate(original);
        if (copy) PlaceLike(copy->gameObject(), original.gameObject());
        return copy;
    }

    /// Destroys every child of `parent`, last to first. The engine defers destruction to the
    /// end of the frame, so a caller may add new children right after the call.
    static void DestroyChildren(engine::Transform& parent);

    /// Whether the pointer is over a UI element on the layer of `uiLayer`.
    static bool IsTappingAUIElement(int32_t uiLayer);
    /// Every UI hit at the input's current pointer position, topmost first; empty without an
    /// event system.
    static std::vector<engine::RaycastResult> GetEventSystemRaycastResults();
    static bool IsPointerOverUIElement(const std::vector<engine::RaycastResult>& results, int32_t uiLayer);

    /// The object's viewport point through the main camera, as an offset from the centre of
    /// `canvasRect` in its units. Zero (with a warning) without a main camera.
    static engine::Vector2 GetRectPositionFromWorld(engine::RectTransform& canvasRect, engine::GameObject& worldObject);
    /// The object's screen point through the main camera, a point behind the plane one unit
    /// in front of the camera first moved onto it along the camera's forward. `canvasRect` is
    /// not used. Zero (with a warning) without a main camera.
    static engine::Vector2 GetRectPositionFromWorld1(engine::RectTransform& canvasRect,
                                                     engine::GameObject& worldObject);

    /// Whether the world bounds of the target's collider touch the camera's view volume;
    /// false (with a warning) for a target without a collider.
    static bool IsVisible(engine::GameObject& target, engine::Camera& camera);

private:
    static void PlaceLike(engine::GameObject& copy, const engine::GameObject& original);
};

}  // namespace Quorvel::Utility
