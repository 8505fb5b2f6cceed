/*
 * Measures children and writes their anchors, sizes and positions. Measuring recurses: a row or
 * column asks LayoutUtility about each child on a controlled axis, and LayoutUtility asks any
 * layout group on that child in turn. SetLayout starts from the object's current size, so a nested
 * group should run after the parent that sizes it. Grids skip child measurement, since their cells
 * share one size. Both kinds finish in Place, which takes distances from the top left corner.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Axis 0 is x and 1 is y, so 1 - axis selects the cross axis.
float Axis(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

void LayoutElement::Reflect(Reflector& r) {
    r.Field("ignoreLayout", ignoreLayout);
    r.Field("minWidth", minWidth);
    r.Field("minHeight", minHeight);
    r.Field("preferredWidth", preferredWidth);
    r.Field("preferredHeight", preferredHeight);
}

// A negative component means unset, and each source fills only what is still unset. An element
// with just preferredWidth 80 therefore keeps that width and takes its height from the next
// source.
Vector2 LayoutUtility::PreferredSize(GameObject& object) {
    Vector2 out{-1.0f, -1.0f};
    if (auto* e = object.GetComponent<LayoutElement>(); e && e->enabled())
        out = {e->preferredWidth, e->preferredHeight};
    auto fill = [&](Vector2 v) {
        if (out.x < 0) out.x = v.x;
        if (out.y < 0) out.y = v.y;
    };
    if (auto* g = object.GetComponent<LayoutGroup>(); g && g->enabled()) fill(g->PreferredSize());
    if (auto* gr = object.GetComponent<Graphic>(); gr && gr->enabled()) fill(gr->PreferredSize());
    if (out.x < 0 || out.y < 0) fill(RectTransform::Of(object).size());
    return out;
}

// Unlike the preferred size, this ignores graphics and the current size; a component left unset
// ends as 0.
Vector2 LayoutUtility::MinSize(GameObject& object) {
    Vector2 out{-1.0f, -1.0f};
    if (auto* e = object.GetComponent<LayoutElement>(); e && e->enabled()) out = {e->minWidth, e->minHeight};
    if (auto* g = object.GetComponent<LayoutGroup>(); g && g->enabled() && (out.x < 0 || out.y < 0)) {
        Vector2 m = g->MinSize();
        if (out.x < 0) out.x = m.x;
        if (out.y < 0) out.y = m.y;
    }
    return {std::max(out.x, 0.0f), std::max(out.y, 0.0f)};
}

void LayoutGroup::Reflect(Reflector& r) {
    r.Field("padding", padding);
    r.Field("childAlignment", childAlignment);
}

// Keeps hierarchy order. Skipped children take no slot and no spacing, and a disabled
// LayoutElement cannot exclude its object.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    GameObject& go = gameObject();
    for (size_t i = 0; i < go.childCount(); ++i) {
        GameObject& c = go.child(i);
        if (!c.activeInHierarchy()) continue;
        if (auto* e = c.GetComponent<LayoutElement>(); e && e->enabled() && e->ignoreLayout) continue;
        out.push_back(&RectTransform::Of(c));
    }
    return out;
}

// With both anchors on one point, sizeDelta is the size itself. Y grows upwards, hence the
// negation: a 100 by 40 child with a centred pivot, placed 10 from the left and 20 from the top,
// gets (60, -40).
void LayoutGroup::Place(RectTransform& child, float xFromLeft, float yFromTop, float width, float height) {
    child.anchorMin = child.anchorMax = {0.0f, 1.0f};
    child.sizeDelta = {width, height};
    child.anchoredPosition = {xFromLeft + child.pivot.x * width, -(yFromTop + (1.0f - child.pivot.y) * height)};
}

Vector2 HorizontalOrVerticalLayoutGroup::ChildSize(RectTransform& child, bool preferred) {
    Vector2 current = child.size();
    Vector2 wanted =
        preferred ? LayoutUtility::PreferredSize(child.gameObject()) : LayoutUtility::MinSize(child.gameObject());
    return {childControlWidth ? wanted.x : current.x, childControlHeight ? wanted.y : current.y};
}

Vector2 HorizontalOrVerticalLayoutGroup::Measure(bool preferred) {
    auto children = LayoutChildren();
    float main = 0.0f, cross = 0.0f;
    for (RectTransform* c : children) {
        Vector2 s = ChildSize(*c, preferred);
        main += Axis(s, axis);
        cross = std::max(cross, Axis(s, 1 - axis));
    }
    // Spacing lies only between children, so three of them add two gaps. The check also stops the
    // unsigned size() - 1 from wrapping when there are none.
    if (children.size() > 1) main += spacing * static_cast<float>(children.size() - 1);
    Vector2 pad{static_cast<float>(padding.horizontal()), static_cast<float>(padding.vertical())};
    return axis == 0 ? Vector2{main + pad.x, cross + pad.y} : Vector2{cross + pad.x, main + pad.y};
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() { return Measure(true); }
Vector2 HorizontalOrVerticalLayoutGroup::MinSize() { return Measure(false); }

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    auto children = LayoutChildren();
    // Leaving early also protects size() - 1 and the division by the child count below.
    if (children.empty()) return;
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    Vector2 own = RectTransform::Of(gameObject()).size();
    Vector2 inner{own.x - static_cast<float>(padding.horizontal()), own.y - static_cast<float>(padding.vertical())};
    Vector2 align = AnchorFractions(childAlignment);
    float alignMain = Axis(align, axis), alignCross = Axis(align, 1 - axis);
    float innerMain = Axis(inner, axis), innerCross = Axis(inner, 1 - axis);
    bool controlMain = axis == 0 ? childControlWidth : childControlHeight;
    bool controlCross = axis == 0 ? childControlHeight : childControlWidth;
    bool expandMain = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    bool expandCross = axis == 0 ? childForceExpandHeight : childForceExpandWidth;

    std::vector<Vector2> sizes;
    float total = spacing * static_cast<float>(children.size() - 1);
    for (RectTransform* c : children) {
        sizes.push_back(ChildSize(*c, true));
        total += Axis(sizes.back(), axis);
    }
    // Two 100-unit children with spacing 10 in 300 units leave 90 spare, so expanding gives each
    // slot 45 more and the second starts at 155. When the children overflow, extra is negative and
    // no slot grows; alignment then decides which side sticks out, and centring splits it evenly.
    float extra = innerMain - total;
    float slotExtra = expandMain && extra > 0 ? extra / static_cast<float>(children.size()) : 0.0f;
    float pos = slotExtra > 0 ? 0.0f : extra * alignMain;
    for (size_t i = 0; i < children.size(); ++i) {
        float mainSize = Axis(sizes[i], axis);
        float slot = mainSize + slotExtra;
        // A controlled child fills its slot; otherwise it keeps its size and the alignment
        // positions it within the slot.
        if (controlMain) mainSize = slot;
        float mainAt = pos + (slot - mainSize) * alignMain;
        float crossSize = Axis(sizes[i], 1 - axis);
        // Stretching across needs both flags; with either one off the child keeps its measured
        // size and is aligned.
        if (controlCross && expandCross) crossSize = innerCross;
        float crossAt = (innerCross - crossSize) * alignCross;
        if (axis == 0) {
            Place(*children[i], padding.left + mainAt, padding.top + crossAt, mainSize, crossSize);
        } else {
            Place(*children[i], padding.left + crossAt, padding.top + mainAt, crossSize, mainSize);
        }
        pos += slot + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::Reflect(Reflector& r) {
    LayoutGroup::Reflect(r);
    r.Field("spacing", spacing);
    r.Field("childControlWidth", childControlWidth);
    r.Field("childControlHeight", childControlHeight);
    r.Field("childForceExpandWidth", childForceExpandWidth);
    r.Field("childForceExpandHeight", childForceExpandHeight);
    r.Field("reverseArrangement", reverseArrangement);
}

void GridLayoutGroup::SetLayout() {
    auto children = LayoutChildren();
    int n = static_cast<int>(children.size());
    if (n == 0) return;
    Vector2 own = RectTransform::Of(gameObject()).size();
    Vector2 inner{own.x - static_cast<float>(padding.horizontal()), own.y - static_cast<float>(padding.vertical())};
    Vector2Int cells = CellCounts(n, inner, false);
    int cellsX = cells.x, cellsY = cells.y;
    int perMain = 1, actualX = 1, actualY = 1;
    if (startAxis == GridAxis::Horizontal) {
        perMain = cellsX;
        // The counts are cut to the cells in use so that alignment works on the occupied block:
        // five cells where four columns and four rows fit make a 4 by 2 block. The clamps need an
        // upper bound of at least 1, which holds because n is positive and CellCounts returns no
        // count below 1.
        actualX = std::clamp(cellsX, 1, n);
        actualY = std::clamp(cellsY, 1, (n + perMain - 1) / perMain);
    } else {
        perMain = cellsY;
        actualY = std::clamp(cellsY, 1, n);
        actualX = std::clamp(cellsX, 1, (n + perMain - 1) / perMain);
    }
    Vector2 required = BlockSize(actualX, actualY);
    Vector2 align = AnchorFractions(childAlignment);
    Vector2 start{padding.left + (inner.x - required.x) * align.x, padding.top + (inner.y - required.y) * align.y};
    int corner = static_cast<int>(startCorner);
    for (int i = 0; i < n; ++i) {
        // With three cells per row, index 4 lands in column 1 of row 1; a vertical start axis
        // swaps the two roles.
        int px = startAxis == GridAxis::Horizontal ? i % perMain : i / perMain;
        int py = startAxis == GridAxis::Horizontal ? i / perMain : i % perMain;
        // The low bit of the corner value means right and the next bit means lower, so each
        // mirrors one axis: in three columns, column 0 becomes 2.
        if (corner % 2 == 1) px = actualX - 1 - px;
        if (corner / 2 == 1) py = actualY - 1 - py;
        Place(*children[static_cast<size_t>(i)], start.x + px * (cellSize.x + spacing.x),
              start.y + py * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

// Divisions round up so that a partly filled line counts: seven cells in three columns need three
// rows. A constraintCount below 1 is treated as 1.
Vector2Int GridLayoutGroup::CellCounts(int n, Vector2 inner, bool preferred) const {
    int count = std::max(1, constraintCount);
    int perLine = (n + count - 1) / count;
    if (constraint == GridConstraint::FixedColumnCount) return {count, std::max(1, perLine)};
    if (constraint == GridConstraint::FixedRowCount) return {std::max(1, perLine), count};
    if (preferred) {
        // Without a constraint the preferred shape is as square as the cell count allows.
        int cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
        return {cols, std::max(1, (n + cols - 1) / cols)};
    }
    auto fit = [](float room, float cell, float gap) {
        // N cells have only N - 1 gaps, so one gap is added to the room before dividing: 320 units
        // with cells of 100 and gaps of 10 give 330 / 110 = 3. The small addend keeps float
        // rounding from dropping a cell that fits exactly, and a pitch of zero or less yields 1
        // instead of a bad division.
        return cell + gap <= 0 ? 1 : std::max(1, static_cast<int>(std::floor((room + gap + 0.001f) / (cell + gap))));
    };
    return {fit(inner.x, cellSize.x, spacing.x), fit(inner.y, cellSize.y, spacing.y)};
}

Vector2 GridLayoutGroup::BlockSize(int cols, int rows) const {
    return {cols * cellSize.x + (cols - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y};
}

// An empty grid still asks for at least one cell plus padding, because the counts never drop below
// 1.
Vector2 GridLayoutGroup::PreferredSize() {
    Vector2Int cells = CellCounts(static_cast<int>(LayoutChildren().size()), {}, true);
    Vector2 block = BlockSize(cells.x, cells.y);
    return {padding.horizontal() + block.x, padding.vertical() + block.y};
}

void GridLayoutGroup::Reflect(Reflector& r) {
    LayoutGroup::Reflect(r);
    r.Field("cellSize", cellSize);
    r.Field("spacing", spacing);
    r.Field("startCorner", startCorner);
    r.Field("startAxis", startAxis);
    r.Field("constraint", constraint);
    r.Field("constraintCount", constraintCount);
}

}  // namespace engine
