/*
 * Works out which part of an image's rectangle is covered. DrawRect fits the active sprite's
 * aspect into the rectangle, and FilledRect cuts that result down by the fill amount. Sprite sizes
 * come from the global SpriteCatalog, so an override sprite changes the fit and the preferred size
 * too.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteCatalog.h"

namespace engine {

Rect Image::DrawRect() {
    Rect r = rectTransform().rect();
    if (!preserveAspect) return r;
    auto px = SpriteCatalog::Global().Size(activeSprite());
    if (!px || px->x <= 0 || px->y <= 0 || r.width <= 0 || r.height <= 0) return r;
    float spriteAspect = px->x / px->y;
    float rectAspect = r.width / r.height;
    Vector2 c = r.center();
    // The wider sprite keeps the full width: 200 by 100 in a 100 by 100 rectangle gives 100 by 50,
    // starting 25 units up.
    if (spriteAspect > rectAspect) {
        float h = r.width / spriteAspect;
        return {r.x, c.y - h * 0.5f, r.width, h};
    }
    float w = r.height * spriteAspect;
    return {c.x - w * 0.5f, r.y, w, r.height};
}

Rect Image::FilledRect() {
    Rect r = DrawRect();
    if (type != ImageType::Filled) return r;
    float f = clampedFillAmount();
    if (fillMethod == FillMethod::Horizontal) {
        float w = r.width * f;
        // Origin 1 anchors the fill at the right edge, so a shrinking amount moves the left edge.
        return {fillOrigin == 1 ? r.xMax() - w : r.x, r.y, w, r.height};
    }
    if (fillMethod == FillMethod::Vertical) {
        float h = r.height * f;
        return {r.x, fillOrigin == 1 ? r.yMax() - h : r.y, r.width, h};
    }
    return r;
}

Vector2 Image::PreferredSize() {
    if (auto px = SpriteCatalog::Global().Size(activeSprite())) return *px;
    return Graphic::PreferredSize();
}

void Image::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("sprite", sprite);
    r.Field("type", type);
    r.Field("fillMethod", fillMethod);
    r.Field("fillOrigin", fillOrigin);
    r.Field("fillAmount", fillAmount);
    r.Field("fillClockwise", fillClockwise);
    r.Field("preserveAspect", preserveAspect);
}

}  // namespace engine
