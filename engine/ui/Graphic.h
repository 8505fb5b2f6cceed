#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class RectTransform;

/// Base of what a canvas draws and what pointers hit (images and texts).
class Graphic : public Component {
public:
    Color color = Color::white();
    /// Pointers stop at this graphic; off, they pass through it.
    bool raycastTarget = true;
    /// Set by a button's colour tint; multiplied into the colour. Not authored.
    Color tintColor = Color::white();

    RectTransform& rectTransform();
    Canvas* canvas() const;
    /// colour x tint, with alpha multiplied by every canvas group above.
    Color ResolvedColor() const;
    /// Whether the screen point falls on this graphic (its rectangle, on a screen-space canvas).
    virtual bool HitsScreenPoint(Vector2 screenPoint);
    /// The preferred size for layout; below 0 on an axis when the graphic has none.
    virtual Vector2 PreferredSize() { return {-1.0f, -1.0f}; }

    void Reflect(Reflector& r) override;
};

}  // namespace engine
