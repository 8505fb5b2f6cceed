/*
 * Places an arrow at a target's screen position, held near the edge when the target lies outside,
 * and turns a pivot towards the target. OnSellTutorialStart supplies the target and switches
 * tracking on. Update then hides the arrow if the target is visible and hiding is wanted, or else
 * calls ShowArrow. OnSellTutorialEnd switches tracking off and hides the arrow. Start fetches the
 * main camera, without which ShowArrow does nothing.
 */
#include "ocean/views/UIPointer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "framework/format/SceneObjectUtils.h"

namespace ocean {

namespace {
// The length up to which a vector from pivot to target counts as having no direction; the angle
// then stays 0 instead of being derived from a near-zero vector.
constexpr float NoDirection = 1e-5f;
}

void UIPointer::OnSellTutorialStart(engine::Ref<engine::GameObject> target) {
    _initialized = true;
    engine::GameObject* object = target.Get();
    _target = object ? &object->transform() : nullptr;
}

void UIPointer::OnSellTutorialEnd() {
    _initialized = false;
    HideArrow();
}

void UIPointer::SetIcon(const std::string& sprite) {
    if (auto* image = icon.Get()) image->sprite = sprite;
}

void UIPointer::SetHideInsideTheScreen(bool hide) { hideInsideTheScreen = hide; }

bool UIPointer::isArrowShown() const {
    auto* image = _UIImage.Get();
    return image && image->gameObject().activeSelf();
}

void UIPointer::Start() {
    _cameraRef = engine::Camera::main();
    HideArrow();
}

void UIPointer::Update() {
    engine::Transform* target = _target.Get();
    if (_initialized && target) {
        engine::Camera* camera = _cameraRef.Get();
        // Visibility cannot be tested without a camera; that case goes on to ShowArrow, which
        // returns at once.
        if (hideInsideTheScreen && camera &&
            Quorvel::Utility::SceneObjectUtils::IsVisible(target->gameObject(), *camera)) {
            HideArrow();
        } else {
            ShowArrow(*target);
        }
    }
    // After the pivot has turned, so the icon is drawn upright in this frame already.
    if (auto* upright = iconParent.Get()) upright->SetRotation(engine::Quaternion::identity());
}

void UIPointer::ShowArrow(engine::Transform& target) {
    engine::Image* image = _UIImage.Get();
    engine::Camera* camera = _cameraRef.Get();
    if (!image || !camera) return;
    image->gameObject().SetActive(true);

    engine::Transform& arrow = image->transform();
    const engine::Vector2 size = engine::RectTransform::Of(image->gameObject()).size();
    const engine::Vector3 scale = arrow.lossyScale();
    // Half the drawn size, including the scale of the parents: a width of 100 at scale 0.5 gives
    // 25. The absolute value keeps it positive for a mirrored image.
    const float halfWidth = std::abs(size.x * scale.x) * 0.5f;
    const float halfHeight = std::abs(size.y * scale.y) * 0.5f;

    const engine::Vector2 screen = engine::Input::Of(world()).screenSize();
    const engine::Vector3 targetPoint = camera->WorldToScreenPoint(target.position());
    // Keeps the position half an image away from each edge: with a half width of 25 on a screen
    // 1000 wide, x stays within 25 to 975. The max covers an image wider than the screen, where
    // the upper bound would otherwise fall below the lower one and break the rule of std::clamp.
    float x = std::clamp(targetPoint.x, halfWidth, std::max(halfWidth, screen.x - halfWidth));
    float y = std::clamp(targetPoint.y, halfHeight, std::max(halfHeight, screen.y - halfHeight));
    // Applied after the clamp, with its sign depending on the half of the screen. A positive
    // offset pushes outwards and a negative one pulls inwards: with -10, an x of 975 becomes 965
    // and an x of 25 becomes 35.
    x += x > screen.x * 0.5f ? _followOffset.x : -_followOffset.x;
    y += y > screen.y * 0.5f ? _followOffset.y : -_followOffset.y;
    arrow.SetPosition({x, y, 0.0f});

    engine::Transform* pivot = _pointerPivot.Get();
    if (!_rotate || !pivot) return;
    // Uses the unclamped point, so the pivot aims at the real target while the arrow rests at an
    // edge. The pivot's position is read after the arrow has moved, which matters if the pivot
    // moves along with it.
    const engine::Vector3 toTarget = targetPoint - pivot->position();
    float angle = 0.0f;
    if (toTarget.magnitude() > NoDirection) {
        const engine::Vector3 direction = toTarget.normalized();
        // Zero degrees points along positive x and angles grow counter-clockwise, so a target
        // straight above the pivot gives 90.
        angle = std::atan2(direction.y, direction.x) * engine::Mathf::Rad2Deg;
    }
    pivot->SetRotation(engine::Quaternion::Euler({0.0f, 0.0f, angle}));
}

void UIPointer::HideArrow() {
    if (auto* image = _UIImage.Get()) image->gameObject().SetActive(false);
}

void UIPointer::Reflect(engine::Reflector& r) {
    engine::Component::Reflect(r);
    r.Field("_UIImage", _UIImage);
    r.Field("icon", icon);
    r.Field("_pointerPivot", _pointerPivot);
    r.Field("_target", _target);
    r.Field("_rotate", _rotate);
    r.Field("_followOffset", _followOffset);
    r.Field("hideInsideTheScreen", hideInsideTheScreen);
    r.Field("allowTutorial", allowTutorial);
    r.Field("_initialized", _initialized);
    r.Field("iconParent", iconParent);
    r.Method("OnSellTutorialStart", &UIPointer::OnSellTutorialStart);
    r.Method("OnSellTutorialEnd", &UIPointer::OnSellTutorialEnd);
    r.Method("SetIcon", &UIPointer::SetIcon);
    r.Method("SetHideInsideTheScreen", &UIPointer::SetHideInsideTheScreen);
}

}  // namespace ocean
