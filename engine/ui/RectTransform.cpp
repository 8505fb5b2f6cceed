/*
 * Computes a UI rectangle from its parent's size, its anchors and its sizeDelta, and places the
 * object's Transform to match. Sizes are worked out afresh by recursion up the parents, while
 * positions reach the Transform only through Resolve or ResolveSelf. Corner and point queries
 * resolve first and then go through the Transform, so its scale and rotation count. An object
 * whose parent has no rectangle is not positioned here; its size is sizeDelta alone, and a canvas
 * on it applies its screen scaling first.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflector.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    return object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject().parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

// The walk goes on past the first canvas to the top of the hierarchy, so the last one found is the
// outermost.
Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (GameObject* go = &gameObject(); go; go = go->parent()) {
        if (auto* c = go->GetComponent<Canvas>()) found = c;
    }
    return found;
}

Vector2 RectTransform::ParentSize() {
    RectTransform* p = parentRect();
    if (!p) return {};
    Rect r = p->rect();
    return {r.width, r.height};
}

void RectTransform::Resolve() {
    if (RectTransform* p = parentRect()) p->Resolve();
    ResolveSelf();
}

void RectTransform::ResolveSelf() {
    RectTransform* p = parentRect();
    if (!p) {
        if (auto* c = gameObject().GetComponent<Canvas>()) c->ApplyScreenScaling();
        return;
    }
    Transform& t = transform();
    Vector3 local = t.localPosition();
    // A difference from the last written position means the Transform was moved directly. The move
    // is folded into anchoredPosition: last written x 10 and now 15 adds 5. On the first call
    // there is nothing to compare with, so the existing x and y are overwritten.
    if (written && (local.x != lastWritten.x || local.y != lastWritten.y)) {
        anchoredPosition += Vector2{local.x - lastWritten.x, local.y - lastWritten.y};
    }
    Rect pr = p->rect();
    // The reference point lies between the anchors at the pivot's fraction. With anchors 0 and 1,
    // pivot 0.5 and a parent 200 wide from x -100, it is -100 + 200 * 0.5 = 0, to which
    // anchoredPosition is added. The local z is kept.
    Vector2 n{Mathf::LerpUnclamped(anchorMin.x, anchorMax.x, pivot.x),
              Mathf::LerpUnclamped(anchorMin.y, anchorMax.y, pivot.y)};
    Vector3 target{pr.x + pr.width * n.x + anchoredPosition.x, pr.y + pr.height * n.y + anchoredPosition.y, local.z};
    t.SetLocalPosition(target);
    lastWritten = target;
    written = true;
}

Rect RectTransform::rect() {
    if (!parentRect()) {
        if (auto* c = gameObject().GetComponent<Canvas>()) c->ApplyScreenScaling();
    }
    Vector2 ps = ParentSize();
    // A parent 200 wide with anchors 0.25 and 0.75 and a sizeDelta of 10 gives 200 * 0.5 + 10 =
    // 110. With pivot 0.5 the rectangle then starts at x -55.
    Vector2 s{ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x, ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() {
    Resolve();
    Rect r = rect();
    Transform& t = transform();
    return {t.TransformPoint({r.xMin(), r.yMin(), 0}), t.TransformPoint({r.xMin(), r.yMax(), 0}),
            t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMax(), r.yMin(), 0})};
}

Rect RectTransform::ScreenRect() {
    auto c = GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector3& v : c) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vector2 RectTransform::ScreenToLocalPoint(Vector2 screenPoint) {
    Resolve();
    Vector3 local = transform().InverseTransformPoint({screenPoint.x, screenPoint.y, transform().position().z});
    return {local.x, local.y};
}

std::optional<Vector2> RectTransform::RayToLocalPoint(Vector3 origin, Vector3 direction) {
    auto c = GetWorldCorners();
    Vector3 normal = Vector3::Cross(c[1] - c[0], c[3] - c[0]);
    float facing = Vector3::Dot(direction, normal);
    // A rectangle with no area has a zero normal and ends here too. The normal needs no unit
    // length, since its length cancels out in the division below.
    if (std::fabs(facing) < 1e-12f) return std::nullopt;
    float t = Vector3::Dot(c[0] - origin, normal) / facing;
    if (t < 0) return std::nullopt;
    Vector3 local = transform().InverseTransformPoint(origin + direction * t);
    return Vector2{local.x, local.y};
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) {
    Vector2 local = ScreenToLocalPoint(screenPoint);
    Rect r = rect();
    return r.Contains(local);
}

void RectTransform::SetSize(Vector2 value) {
    Vector2 ps = ParentSize();
    // Solves the size formula of rect() for sizeDelta: a width of 150 in a parent 200 wide with
    // anchors 0 and 1 stores -50. A later change of the parent's size changes the result again.
    sizeDelta = {value.x - ps.x * (anchorMax.x - anchorMin.x), value.y - ps.y * (anchorMax.y - anchorMin.y)};
}

void RectTransform::SetSizeOnAxis(int axis, float value) {
    Vector2 ps = ParentSize();
    if (axis == 0)
        sizeDelta.x = value - ps.x * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = value - ps.y * (anchorMax.y - anchorMin.y);
}

// The pivot is left as it is.
void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

void RectTransform::Reflect(Reflector& r) {
    r.Field("anchorMin", anchorMin);
    r.Field("anchorMax", anchorMax);
    r.Field("pivot", pivot);
    r.Field("anchoredPosition", anchoredPosition);
    r.Field("sizeDelta", sizeDelta);
}

}  // namespace engine
