/*
 * Replaces the object's size on each constrained axis with its preferred or minimum content size,
 * and leaves an unconstrained axis as it was.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::SetLayout() {
    if (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained) return;
    GameObject& go = gameObject();
    RectTransform& rt = RectTransform::Of(go);
    Vector2 preferred = LayoutUtility::PreferredSize(go);
    // Both measurements are taken before either axis is written, so the height used is the one
    // measured at the old width.
    Vector2 minimum = LayoutUtility::MinSize(go);
    if (horizontalFit != FitMode::Unconstrained) {
        rt.SetSizeOnAxis(0, horizontalFit == FitMode::PreferredSize ? preferred.x : minimum.x);
    }
    if (verticalFit != FitMode::Unconstrained) {
        rt.SetSizeOnAxis(1, verticalFit == FitMode::PreferredSize ? preferred.y : minimum.y);
    }
}

void ContentSizeFitter::Reflect(Reflector& r) {
    r.Field("horizontalFit", horizontalFit);
    r.Field("verticalFit", verticalFit);
}

}  // namespace engine
