/*
 * Builds the UI drawing list by sorting the enabled root canvases, laying each one out and walking
 * its objects depth first. The clip rectangle travels down the walk by value, so a mask narrows it
 * for its own descendants and not for its siblings.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// No first rectangle means no clipping so far. Rectangles that do not meet give zero size, not a
// negative one: spans 0 to 10 and 20 to 30 give width 0.
std::optional<Rect> Intersect(std::optional<Rect> a, Rect b) {
    if (!a) return b;
    float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    float x1 = std::min(a->xMax(), b.xMax()), y1 = std::min(a->yMax(), b.yMax());
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void Walk(GameObject& go, Canvas& canvas, std::optional<Rect> clip, std::vector<UiGraphicEntry>& out) {
    // An inactive object ends the walk for its whole subtree, whereas a disabled graphic is only
    // left out itself.
    if (!go.activeInHierarchy()) return;
    Mask* mask = go.GetComponent<Mask>();
    if (mask && !mask->enabled()) mask = nullptr;
    for (Graphic* g : go.GetComponents<Graphic>()) {
        if (!g->enabled()) continue;
        UiGraphicEntry e;
        e.graphic = g;
        e.canvas = &canvas;
        e.sortingOrder = canvas.sortingOrder;
        e.drawn = !(mask && !mask->showMaskGraphic);
        e.worldSpace = !canvas.isScreenSpace();
        if (clip) {
            e.clipped = true;
            e.clipRect = *clip;
        }
        out.push_back(e);
    }
    // Done after the object's own graphics are listed, so a mask clips its children but not
    // itself.
    if (mask && canvas.isScreenSpace()) clip = Intersect(clip, RectTransform::Of(go).ScreenRect());
    for (size_t i = 0; i < go.childCount(); ++i) Walk(go.child(i), canvas, clip, out);
}

}  // namespace

std::vector<UiGraphicEntry> CollectUiGraphics(World& world) {
    std::vector<Canvas*> roots;
    for (Canvas* c : world.FindObjectsOfType<Canvas>()) {
        if (c->enabled() && c->isRootCanvas()) roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<UiGraphicEntry> out;
    for (Canvas* c : roots) {
        c->UpdateLayout();
        Walk(c->gameObject(), *c, std::nullopt, out);
    }
    return out;
}

}  // namespace engine
