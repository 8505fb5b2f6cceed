/*
 * Clones and destroys scene objects, tests what lies under the pointer, and maps world points
 * through the main camera. For the pointer test, the event system is asked for its hits, which are
 * then searched for the layer the mask stands for. World, event system and main camera are looked
 * up again on each use, and where one is absent the result is an empty list or a zero vector.
 */
#include "framework/format/SceneObjectUtils.h"

#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "framework/format/QV_Utility.h"

namespace Quorvel::Utility {

namespace {
// The caller's name goes into the warning, so the log tells which of the two projections returned
// zero.
engine::Camera* MainCamera(const char* caller) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) engine::Log::Warning(engine::Str(caller, ": no main camera; the result is (0, 0)"));
    return camera;
}
}  // namespace

void SceneObjectUtils::PlaceLike(engine::GameObject& copy, const engine::GameObject& original) {
    copy.transform().SetPositionAndRotation(original.transform().position(), original.transform().rotation());
}

engine::GameObject* SceneObjectUtils::Instantiate(engine::GameObject& original) {
    engine::GameObject* copy = engine::Instantiate(original);
    // World pose rather than local, as the clone has no parent: an original at local (1, 0, 0)
    // under an unrotated, unscaled parent at (5, 0, 0) gives a clone at (6, 0, 0).
    if (copy) PlaceLike(*copy, original);
    return copy;
}

engine::GameObject* SceneObjectUtils::Instantiate(const engine::Template& source) {
    return engine::Instantiate(source);
}

void SceneObjectUtils::DestroyChildren(engine::Transform& parent) {
    engine::GameObject& owner = parent.gameObject();
    // The unsigned index is tested before it is decremented: with 3 children it visits 2, 1, 0 and
    // stops.
    for (size_t i = owner.childCount(); i-- > 0;) owner.world().Destroy(owner.child(i));
}

bool SceneObjectUtils::IsTappingAUIElement(int32_t uiLayer) {
    return IsPointerOverUIElement(GetEventSystemRaycastResults(), uiLayer);
}

std::vector<engine::RaycastResult> SceneObjectUtils::GetEventSystemRaycastResults() {
    engine::World* world = engine::World::Current();
    if (!world) return {};
    engine::EventSystem* events = engine::EventSystem::Current(*world);
    if (!events) return {};
    return events->RaycastAll(engine::Input::Of(*world).pointerPosition());
}

bool SceneObjectUtils::IsPointerOverUIElement(const std::vector<engine::RaycastResult>& results, int32_t uiLayer) {
    // The highest set bit counts, not the number itself: a mask of 10 is binary 1010, which means
    // layer 3.
    const int layer = QV_Utility::LayerMaskToInt(uiLayer);
    for (const engine::RaycastResult& hit : results) {
        if (hit.layer == layer) return true;
    }
    return false;
}

engine::Vector2 SceneObjectUtils::GetRectPositionFromWorld(engine::RectTransform& canvasRect,
                                                           engine::GameObject& worldObject) {
    engine::Camera* camera = MainCamera("GetRectPositionFromWorld");
    if (!camera) return {};
    engine::Vector3 viewport = camera->WorldToViewportPoint(worldObject.transform().position());
    engine::Vector2 size = canvasRect.size();
    // Taking off half the size moves the origin from the corner to the centre: on an 800 by 600
    // rect, viewport (0.75, 0.5) gives (200, 0).
    return {viewport.x * size.x - size.x / 2, viewport.y * size.y - size.y / 2};
}

engine::Vector2 SceneObjectUtils::GetRectPositionFromWorld1(engine::RectTransform&, engine::GameObject& worldObject) {
    engine::Camera* camera = MainCamera("GetRectPositionFromWorld1");
    if (!camera) return {};
    const engine::Transform& eye = camera->transform();
    engine::Vector3 forward = eye.forward();
    engine::Vector3 position = worldObject.transform().position();
    float distance = engine::Vector3::Dot(forward, position - (eye.position() + forward));
    // A negative distance means the near side of the plane. With the eye at the origin looking
    // along +z, a point at (2, 1, -3) gives -4 and moves to (2, 1, 1).
    if (distance < 0) position -= forward * distance;
    engine::Vector3 screen = camera->WorldToScreenPoint(position);
    return {screen.x, screen.y};
}

bool SceneObjectUtils::IsVisible(engine::GameObject& target, engine::Camera& camera) {
    const engine::Collider* collider = target.GetComponent<engine::Collider>();
    if (!collider) {
        engine::Log::Warning(engine::Str("IsVisible: '", target.name(), "' has no collider to test against the view"));
        return false;
    }
    return camera.IsVisible(collider->bounds());
}

}  // namespace Quorvel::Utility
