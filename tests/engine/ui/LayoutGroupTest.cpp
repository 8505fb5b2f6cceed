/*
 * Checks how layout groups place and size the children of a container, and how a size fitter then
 * fits a container or a label to its content. Each test sets up a group on a box, adds plain
 * rectangles, runs the canvas layout directly instead of stepping the world, and compares the
 * resulting screen rects. Screen y grows upwards while the groups stack from the top, so a first
 * child of height h under a top padding p starts at y = 200 - p - h.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestUtil.h"

namespace engine {
namespace {

/// A 400 x 200 container at the screen's bottom left, so screen rects read as container offsets.
struct Fixture {
    World world;
    Canvas& canvas = test::MakeCanvas(world);
    RectTransform& box =
        test::MakeRect(world, canvas.gameObject(), "Box", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 200}});

    std::vector<RectTransform*> Children(const std::vector<Vector2>& sizes) {
        std::vector<RectTransform*> out;
        for (size_t i = 0; i < sizes.size(); ++i) {
            // The children start out anchored at the box's centre, so one that a group leaves
            // alone can be told apart by its place there. The world owns them; the returned
            // pointers hold only as long as the fixture.
            out.push_back(&test::MakeRect(world, box.gameObject(), "C" + std::to_string(i),
                                          {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, sizes[i]}));
        }
        return out;
    }
};

TEST(LayoutGroup, HorizontalPlacesChildrenWithPaddingSpacingAndAlignment) {
    struct Case {
        const char* name;
        TextAnchor alignment;
        bool controlWidth, controlHeight, expandWidth, expandHeight;
        // The inner area is 370 wide, and the row takes 50 + 60 + 70 + 2 * 8 = 196 of it. Centring
        // starts it at 10 + 174 / 2 = 97, and right alignment at 10 + 174 = 184. Vertically the
        // top row sits at 200 - 5 - 40 = 155 and the middle one at 15 + (180 - 40) / 2 = 85.
        std::vector<Rect> rects;  // screen rects; the box spans x 0..400, y 0..200
    };
    // Children 50, 60 and 70 wide and 40 high; padding left 10, right 20, top 5, bottom 15; spacing 8.
    const Case cases[] = {
        {"upper left, no expand",
         TextAnchor::UpperLeft,
         false,
         false,
         false,
         false,
         {{10, 155, 50, 40}, {68, 155, 60, 40}, {136, 155, 70, 40}}},
        {"middle center, no expand",
         TextAnchor::MiddleCenter,
         false,
         false,
         false,
         false,
         {{97, 85, 50, 40}, {155, 85, 60, 40}, {223, 85, 70, 40}}},
        {"lower right, no expand",
         TextAnchor::LowerRight,
         false,
         false,
         false,
         false,
         {{184, 15, 50, 40}, {242, 15, 60, 40}, {310, 15, 70, 40}}},
        // Spare width 370 - 196 = 174 is shared as 58 per slot; the children sit at their slots' left.
        {"upper left, expanded slots",
         TextAnchor::UpperLeft,
         false,
         false,
         true,
         false,
         {{10, 155, 50, 40}, {126, 155, 60, 40}, {252, 155, 70, 40}}},
        // Controlled and expanded: each child takes its whole slot, and the full inner height.
        {"controlled and expanded",
         TextAnchor::UpperLeft,
         true,
         true,
         true,
         true,
         {{10, 15, 108, 180}, {126, 15, 118, 180}, {252, 15, 128, 180}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        auto& g = f.box.gameObject().AddComponent<HorizontalLayoutGroup>();
        // Left, right, top, bottom. All four differ, so a mix-up of two sides would show in the
        // expected rects.
        g.padding = {10, 20, 5, 15};
        g.spacing = 8;
        g.childAlignment = c.alignment;
        g.childControlWidth = c.controlWidth;
        g.childControlHeight = c.controlHeight;
        // With expansion the slots are 108, 118 and 128 wide and start at 10, 126 and 252, which
        // ends the row exactly at the right padding, 380. Without childControlWidth a child keeps
        // its own width inside its slot.
        g.childForceExpandWidth = c.expandWidth;
        g.childForceExpandHeight = c.expandHeight;
        auto kids = f.Children({{50, 40}, {60, 40}, {70, 40}});
        f.canvas.UpdateLayout();
        for (size_t i = 0; i < kids.size(); ++i) {
            SCOPED_TRACE(i);
            test::ExpectRect(kids[i]->ScreenRect(), c.rects[i]);
        }
    }
}

TEST(LayoutGroup, VerticalStacksFromTheTopAndSkipsInactiveAndIgnoredChildren) {
    Fixture f;
    auto& g = f.box.gameObject().AddComponent<VerticalLayoutGroup>();
    g.padding = {10, 10, 20, 0};
    g.spacing = 5;
    g.childForceExpandHeight = false;
    g.childForceExpandWidth = false;
    g.childAlignment = TextAnchor::UpperCenter;
    auto kids = f.Children({{100, 30}, {80, 50}, {60, 20}, {40, 40}});
    // An inactive child leaves neither a gap nor extra spacing: the next one starts at 150 - 5 -
    // 20 = 125, directly below the first.
    kids[1]->gameObject().SetActive(false);
    // Unlike the inactive child, this one stays visible but takes no part in the stack.
    kids[3]->gameObject().AddComponent<LayoutElement>().ignoreLayout = true;
    f.canvas.UpdateLayout();
    test::ExpectRect(kids[0]->ScreenRect(), {150, 150, 100, 30});
    test::ExpectRect(kids[2]->ScreenRect(), {170, 125, 60, 20});
    // Ignored children keep their own placement (centre of the box).
    test::ExpectRect(kids[3]->ScreenRect(), {180, 80, 40, 40});
    // Reversing puts the last laid-out child at the top, at 200 - 20 - 20 = 160. The group has to
    // pick up the changed field on the next layout run.
    g.reverseArrangement = true;
    f.canvas.UpdateLayout();
    test::ExpectRect(kids[2]->ScreenRect(), {170, 160, 60, 20});
}

TEST(LayoutGroup, GridFillsRowsOrColumnsFromItsStartCorner) {
    struct Case {
        const char* name;
        GridCorner corner;
        GridAxis axis;
        // Listed in child order, so the table shows the filling order. The corner applies within
        // the block of cells, not the box: upper right starts at x = 120, the second column, and
        // lower left at y = 200 - 10 - 160 = 30, because the 160-high block itself stays at the
        // top.
        std::vector<Vector2> origins;  // bottom left of each of five cells
    };
    // Cells 100 x 50, spacing 10 x 5, padding 10 all round, two columns.
    const Case cases[] = {
        {"upper left, rows",
         GridCorner::UpperLeft,
         GridAxis::Horizontal,
         {{10, 140}, {120, 140}, {10, 85}, {120, 85}, {10, 30}}},
        {"upper right, rows",
         GridCorner::UpperRight,
         GridAxis::Horizontal,
         {{120, 140}, {10, 140}, {120, 85}, {10, 85}, {120, 30}}},
        {"lower left, rows",
         GridCorner::LowerLeft,
         GridAxis::Horizontal,
         {{10, 30}, {120, 30}, {10, 85}, {120, 85}, {10, 140}}},
        {"upper left, columns",
         GridCorner::UpperLeft,
         GridAxis::Vertical,
         {{10, 140}, {10, 85}, {10, 30}, {120, 140}, {120, 85}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        auto& g = f.box.gameObject().AddComponent<GridLayoutGroup>();
        g.padding = {10, 10, 10, 10};
        g.cellSize = {100, 50};
        g.spacing = {10, 5};
        g.startCorner = c.corner;
        g.startAxis = c.axis;
        if (c.axis == GridAxis::Horizontal) {
            g.constraint = GridConstraint::FixedColumnCount;
            g.constraintCount = 2;
        } else {
            // Filling by columns fixes the rows instead: five cells go three into the first column
            // and two into the second.
            g.constraint = GridConstraint::FixedRowCount;
            g.constraintCount = 3;
        }
        // The 1 x 1 sizes are meant to be overridden, since the grid gives each child the cell
        // size.
        auto kids = f.Children({{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}});
        f.canvas.UpdateLayout();
        for (size_t i = 0; i < kids.size(); ++i) {
            SCOPED_TRACE(i);
            test::ExpectRect(kids[i]->ScreenRect(), {c.origins[i].x, c.origins[i].y, 100, 50});
        }
        // Two columns take 2 * 100 + 10 and three rows 3 * 50 + 2 * 5; with 20 of padding each way
        // that makes 230 x 180.
        EXPECT_EQ(g.PreferredSize(), (Vector2{230, 180}));
    }
}

TEST(ContentSizeFitter, FitsAGroupToItsChildrenAndATextToItsText) {
    Fixture f;
    auto& g = f.box.gameObject().AddComponent<VerticalLayoutGroup>();
    g.padding = {4, 4, 6, 6};
    g.spacing = 10;
    g.childForceExpandHeight = false;
    auto& fitter = f.box.gameObject().AddComponent<ContentSizeFitter>();
    fitter.verticalFit = FitMode::PreferredSize;
    auto kids = f.Children({{100, 30}, {100, 50}});
    f.canvas.UpdateLayout();
    // 30 + 50 + 10 of spacing + 12 of padding = 102. Only the vertical fit was set, so the width
    // stays 400. The box is held at its bottom left corner, so its top comes down and the first
    // child lies at 102 - 6 - 30 = 66.
    EXPECT_EQ(f.box.size(), (Vector2{400, 102}));
    test::ExpectRect(kids[0]->ScreenRect(), {4, 66, 100, 30});

    Text& label = test::MakeRect(f.world, f.canvas.gameObject(), "Label", {}).gameObject().AddComponent<Text>();
    // The colour tags must not count towards the width. The longest visible line is "world!" with
    // 6 characters, which at 10 units each gives 60, and two lines of 24 give 48.
    label.text = "<color=red>Hello</color>\nworld!";
    label.fontSize = 20;
    auto& textFit = label.gameObject().AddComponent<ContentSizeFitter>();
    textFit.horizontalFit = FitMode::PreferredSize;
    textFit.verticalFit = FitMode::PreferredSize;
    f.canvas.UpdateLayout();
    EXPECT_EQ(label.rectTransform().size(), (Vector2{60, 48}));
    // The measuring function is shared by every Text, and the fitter has to use the new one on the
    // next layout run although the label itself has not changed.
    Text::SetMeasure([](const Text&) { return Vector2{33, 11}; });
    f.canvas.UpdateLayout();
    EXPECT_EQ(label.rectTransform().size(), (Vector2{33, 11}));
    // Puts the built-in measuring back, since the replacement would otherwise last into later
    // tests in the same process. The checks above are EXPECTs, so a failed one still gets here.
    Text::SetMeasure({});
}

}  // namespace
}  // namespace engine
