#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Reflector.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class RectTransform;

/// Overrides what layout reads of one object; values below 0 are unset.
class LayoutElement final : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1.0f, minHeight = -1.0f;
    float preferredWidth = -1.0f, preferredHeight = -1.0f;

    void Reflect(Reflector& r) override;
};

/// What layout asks of an object, in its own units.
struct LayoutUtility {
    /// The layout element's preferred size, else a layout group's, else its graphic's, else its current size.
    static Vector2 PreferredSize(GameObject& object);
    /// The layout element's minimum, else a layout group's, else 0.
    static Vector2 MinSize(GameObject& object);
};

/// Places the active children of its object (those without ignoreLayout) inside its rectangle
/// less the padding. Placed children are anchored at the parent's top left.
class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    virtual void SetLayout() = 0;
    virtual Vector2 PreferredSize() = 0;
    virtual Vector2 MinSize() = 0;

    void Reflect(Reflector& r) override;

protected:
    std::vector<RectTransform*> LayoutChildren() const;
    /// Sizes and places a child by its distance from this rectangle's top left corner.
    static void Place(RectTransform& child, float xFromLeft, float yFromTop, float width, float height);
};

/// A row (horizontal) or a column (vertical, first child at the top).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    /// Controlled axes get the children's preferred sizes; uncontrolled ones keep their sizes.
    bool childControlWidth = false;
    bool childControlHeight = false;
    /// Spare room is shared out among the children (their slots, or their sizes when controlled).
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool reverseArrangement = false;

    void SetLayout() override;
    Vector2 PreferredSize() override;
    Vector2 MinSize() override;
    void Reflect(Reflector& r) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int mainAxis) : axis(mainAxis) {}

private:
    Vector2 ChildSize(RectTransform& child, bool preferred);
    Vector2 Measure(bool preferred);
    int axis;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

enum class GridCorner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
enum class GridAxis { Horizontal = 0, Vertical = 1 };
enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

/// Cells of one size, filled row by row (or column by column) from a corner.
class GridLayoutGroup final : public LayoutGroup {
public:
    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing;
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;
    Vector2 PreferredSize() override;
    Vector2 MinSize() override { return PreferredSize(); }
    void Reflect(Reflector& r) override;

private:
    /// Columns and rows: fixed by the constraint, else what fits the inner size (or, for the
    /// preferred size, the squarest arrangement).
    Vector2Int CellCounts(int n, Vector2 inner, bool preferred) const;
    Vector2 BlockSize(int cols, int rows) const;
};

}  // namespace engine

ENGINE_REFLECT_ENUM(engine::GridCorner, "GridCorner", {0, "UpperLeft"}, {1, "UpperRight"}, {2, "LowerLeft"},
                    {3, "LowerRight"});
ENGINE_REFLECT_ENUM(engine::GridAxis, "GridAxis", {0, "Horizontal"}, {1, "Vertical"});
ENGINE_REFLECT_ENUM(engine::GridConstraint, "GridConstraint", {0, "Flexible"}, {1, "FixedColumnCount"},
                    {2, "FixedRowCount"});
