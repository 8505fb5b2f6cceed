/*
 * Gives graphics their shared behaviour: the rectangle serves as the default hit area, and the
 * drawn colour is worked out on request from the current tint and groups.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflector.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform& Graphic::rectTransform() { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const {
    GameObject& go = gameObject();
    if (auto* rt = go.GetComponent<RectTransform>()) return rt->rootCanvas();
    return nullptr;
}

Color Graphic::ResolvedColor() const {
    Color c = color * tintColor;
    // Colour alpha 0.8, tint alpha 0.5 and one group at 0.5 give 0.2.
    c.a *= CanvasGroup::GroupAlpha(gameObject());
    return c;
}

bool Graphic::HitsScreenPoint(Vector2 screenPoint) { return rectTransform().ContainsScreenPoint(screenPoint); }

void Graphic::Reflect(Reflector& r) {
    r.Field("color", color);
    r.Field("raycastTarget", raycastTarget);
}

}  // namespace engine
