/*
 * Sizes a root screen-space canvas to the screen and lays out the tree below it. A full pass
 * scales the root first, fits content from the leaves up, arranges groups from the root down, and
 * finally resolves the rect transforms, parents before children. Each step works on the rectangles
 * the steps before it left, so their order matters. The pass over a whole world starts at root
 * canvases only, because the walk from a root already covers the canvases nested in it.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflector.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayoutSystem.h"

namespace engine {

// Blending the logarithms makes doubling one axis and halving the other cancel out at a match of
// 0.5. With a 1080x1920 reference and a 2160x1920 screen the logs are 1 and 0, so match 0 gives 2,
// match 1 gives 1 and match 0.5 gives about 1.41. Sizes of zero or less give 1, which keeps the
// logarithm and the division defined.
float Canvas::ComputeScaleFactor(Vector2 screen) const {
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    float logWidth = std::log2(screen.x / referenceResolution.x);
    float logHeight = std::log2(screen.y / referenceResolution.y);
    float blended = Mathf::LerpUnclamped(logWidth, logHeight, Mathf::Clamp01(matchWidthOrHeight));
    return std::pow(2.0f, blended);
}

Vector2 Canvas::screenSize() const {
    if (auto* in = world().GetSystem<Input>()) return in->screenSize();
    return DefaultScreenSize;
}

bool Canvas::isRootCanvas() const {
    GameObject* p = gameObject().parent();
    return !p || !p->GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() {
    Canvas* found = this;
    // Goes on to the top instead of stopping at the first canvas found, so the outermost one wins.
    for (GameObject* go = gameObject().parent(); go; go = go->parent()) {
        if (auto* c = go->GetComponent<Canvas>()) found = c;
    }
    return found;
}

void Canvas::ApplyScreenScaling() {
    if (!isScreenSpace() || !isRootCanvas()) return;
    Vector2 screen = screenSize();
    float s = ComputeScaleFactor(screen);
    appliedScale = s;
    RectTransform& rt = RectTransform::Of(gameObject());
    rt.anchorMin = rt.anchorMax = rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = {};
    rt.sizeDelta = {screen.x / s, screen.y / s};
    Transform& t = transform();
    t.SetPositionAndRotation({screen.x * 0.5f, screen.y * 0.5f, 0.0f}, Quaternion::identity());
    // Dividing by the parent's scale cancels it, so the canvas ends up at world scale s; a parent
    // axis near zero counts as 1 to avoid dividing by zero.
    Vector3 parentScale = t.parent() ? t.parent()->lossyScale() : Vector3::one();
    auto safe = [](float v) { return std::fabs(v) > 1e-12f ? v : 1.0f; };
    t.SetLocalScale({s / safe(parentScale.x), s / safe(parentScale.y), s / safe(parentScale.z)});
}

namespace {

// Children come first because a parent fitted to its content needs their final sizes.
void FitPostOrder(GameObject& go) {
    for (size_t i = 0; i < go.childCount(); ++i) {
        if (go.child(i).activeInHierarchy()) FitPostOrder(go.child(i));
    }
    for (auto* fitter : go.GetComponents<ContentSizeFitter>()) {
        if (fitter->enabled()) fitter->SetLayout();
    }
}

void ArrangePreOrder(GameObject& go) {
    for (auto* group : go.GetComponents<LayoutGroup>()) {
        if (group->enabled()) group->SetLayout();
    }
    for (size_t i = 0; i < go.childCount(); ++i) {
        if (go.child(i).activeInHierarchy()) ArrangePreOrder(go.child(i));
    }
}

void ResolvePreOrder(GameObject& go) {
    if (auto* rt = go.GetComponent<RectTransform>()) rt->ResolveSelf();
    // Unlike the two walks above, this one also enters inactive children.
    for (size_t i = 0; i < go.childCount(); ++i) ResolvePreOrder(go.child(i));
}

}  // namespace

void Canvas::OnEnable() {
    // Input first, so that a resize read in a frame's input phase reaches that frame's layout.
    Input::Of(world());
    world().GetOrAddSystem<UiLayoutSystem>();
}

void Canvas::UpdateLayout() {
    ApplyScreenScaling();
    FitPostOrder(gameObject());
    ArrangePreOrder(gameObject());
    // Write every Transform, so that code reading plain positions sees this layout.
    ResolvePreOrder(gameObject());
}

void Canvas::UpdateAllLayouts(World& w) {
    for (Canvas* c : w.FindObjectsOfType<Canvas>()) {
        if (c->isRootCanvas()) c->UpdateLayout();
    }
}

void Canvas::Reflect(Reflector& r) {
    r.Field("renderMode", renderMode);
    r.Field("sortingOrder", sortingOrder);
    r.Field("uiScaleMode", uiScaleMode);
    r.Field("scaleFactor", scaleFactor);
    r.Field("referenceResolution", referenceResolution);
    r.Field("matchWidthOrHeight", matchWidthOrHeight);
}

}  // namespace engine
