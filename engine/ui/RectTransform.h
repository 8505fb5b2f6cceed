#pragma once

#include <array>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;

/// The rectangle of a UI object inside its parent's rectangle. The object's Transform carries
/// the scale and rotation; its local position follows the anchors and is written here whenever
/// the rectangle is resolved. Moving the Transform directly moves the anchored position with it.
/// On a screen-space canvas world units are screen pixels (y up, origin at the bottom left).
class RectTransform final : public Component {
public:
    /// Fractions of the parent's rectangle; apart, they stretch the rectangle with the parent.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    /// The point, as fractions of this rectangle, that the anchored position and rotation refer to.
    Vector2 pivot{0.5f, 0.5f};
    /// The pivot's offset from the anchor reference point, in the parent's units.
    Vector2 anchoredPosition;
    /// Size beyond what the anchors span.
    Vector2 sizeDelta{100.0f, 100.0f};

    /// The object's rectangle, added on first use.
    static RectTransform& Of(GameObject& object);

    /// Relative to the pivot, in local units.
    Rect rect();
    Vector2 size() {
        Rect r = rect();
        return {r.width, r.height};
    }
    /// Bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> GetWorldCorners();
    /// The bounding box of the world corners: screen pixels on a screen-space canvas.
    Rect ScreenRect();
    /// The screen point in this rectangle's local space (relative to the pivot).
    Vector2 ScreenToLocalPoint(Vector2 screenPoint);
    bool ContainsScreenPoint(Vector2 screenPoint);
    /// Where a world ray crosses this rectangle's plane, in local space; nothing when it runs
    /// parallel to the plane or the plane is behind the origin. World-space canvases map camera
    /// rays through this.
    std::optional<Vector2> RayToLocalPoint(Vector3 origin, Vector3 direction);

    /// Sets the size, keeping the anchors: sizeDelta absorbs the difference.
    void SetSize(Vector2 value);
    void SetSizeOnAxis(int axis, float value);
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    /// Anchors spread over the whole parent with no margin.
    void Stretch();

    RectTransform* parentRect() const;
    /// The outermost canvas above (or on) this object.
    Canvas* rootCanvas() const;

    /// Writes the Transform's local position from the anchors, parents first.
    void Resolve();
    /// The same for this object alone, when its parents are already resolved (a tree walk).
    void ResolveSelf();

    void Reflect(Reflector& r) override;

private:
    Vector2 ParentSize();
    Vector3 lastWritten;
    bool written = false;
};

}  // namespace engine
