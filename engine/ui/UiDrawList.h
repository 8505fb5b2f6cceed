#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Canvas;
class Graphic;
class World;

/// One graphic of the world's UI in drawing order, with what the renderer and the ray caster
/// need beyond the graphic's own fields.
struct UiGraphicEntry {
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;
    int sortingOrder = 0;
    /// False for a mask's own graphic when the mask hides it; it still takes hits.
    bool drawn = true;
    /// Screen-space canvases only: the intersection of the masks above.
    bool clipped = false;
    Rect clipRect;
    bool worldSpace = false;
};

/// Lays out every canvas, then lists the active, enabled graphics back to front: canvases by
/// ascending sortingOrder (hierarchy order for equal ones), within a canvas parents before
/// children and siblings in order.
std::vector<UiGraphicEntry> CollectUiGraphics(World& world);

}  // namespace engine
