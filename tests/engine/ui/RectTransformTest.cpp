/*
 * Checks how anchors, pivot, anchored position and size delta become a screen rectangle, and how
 * changes made through the Transform or the sizing calls come back out. Each test builds its own
 * world and a 450 x 800 canvas through the helpers in UiTestUtil.h, places one or two rects, then
 * compares ScreenRect with values worked out by hand. Later expectations within a test build on
 * the scale, rotation or anchors set just before them, so the order of the steps matters.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiTestUtil.h"

namespace engine {
namespace {

using test::RectSpec;

TEST(RectTransform, AnchorsAndPivotsPlaceTheRectOnTheScreen) {
    // Screen 450 x 800, y up, origin bottom left; canvas at scale 1.
    struct Case {
        const char* name;
        RectSpec spec;
        Rect screen;
    };
    // The spec columns are anchor min, anchor max, pivot, position and size. For "top right" the
    // anchor is (450, 800), the offset puts the pivot at (440, 780), and a pivot of (1, 1) takes
    // off the whole size, giving (340, 730). When the anchors are apart, size is added to the span
    // between them: 450 - 20 = 430 and 800 - 40 = 760 for "stretched with margins".
    const Case cases[] = {
        {"bottom left", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, {10, 20, 100, 50}},
        {"top left", {{0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}}, {10, 730, 100, 50}},
        {"top right", {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}}, {340, 730, 100, 50}},
        {"bottom right", {{1, 0}, {1, 0}, {1, 0}, {-10, 20}, {100, 50}}, {340, 20, 100, 50}},
        {"centre", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}}, {175, 375, 100, 50}},
        {"centre anchor, corner pivot", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}}, {225, 400, 100, 50}},
        {"top left anchor, centre pivot", {{0, 1}, {0, 1}, {0.5f, 0.5f}, {50, -25}, {100, 50}}, {0, 750, 100, 50}},
        {"stretched with margins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}}, {10, 20, 430, 760}},
        {"stretched, shifted", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {5, -5}, {0, 0}}, {5, -5, 450, 800}},
        {"stretched across the top", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60}}, {0, 740, 450, 60}},
        {"stretched down the left", {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {80, -100}}, {0, 50, 80, 700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Canvas& canvas = test::MakeCanvas(world);
        RectTransform& rt = test::MakeRect(world, canvas.gameObject(), "R", c.spec);
        test::ExpectRect(rt.ScreenRect(), c.screen);
    }
}

TEST(RectTransform, ChildRectsFollowTheParentChainWithScaleAndRotation) {
    World world;
    Canvas& canvas = test::MakeCanvas(world);
    RectTransform& panel =
        test::MakeRect(world, canvas.gameObject(), "Panel", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}});
    RectTransform& child =
        test::MakeRect(world, panel.gameObject(), "Child", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 20}});
    // The panel's top right corner is (300, 200); the child's pivot sits there, so its size is
    // taken off both axes.
    test::ExpectRect(child.ScreenRect(), {250, 180, 50, 20});

    // Scale and rotation come from the Transform, around the pivot.
    panel.transform().SetLocalScale({2, 2, 1});
    test::ExpectRect(panel.ScreenRect(), {100, 100, 400, 200});
    // Doubling about the bottom left pivot moves the panel's top right corner to (500, 300), and
    // the child doubles to 100 x 40 and still hangs from it.
    test::ExpectRect(child.ScreenRect(), {400, 260, 100, 40});

    panel.transform().SetLocalScale({1, 1, 1});
    panel.transform().SetLocalEulerAngles({0, 0, 90});
    auto corners = panel.GetWorldCorners();
    // Bottom left stays at the pivot; the width now runs up the screen.
    EXPECT_NEAR(corners[0].x, 100, 1e-3f);
    EXPECT_NEAR(corners[0].y, 100, 1e-3f);
    // Corner 3 is the bottom right: local (200, 0) turned by 90 degrees is (0, 200), added to the
    // pivot at (100, 100).
    EXPECT_NEAR(corners[3].x, 100, 1e-3f);
    EXPECT_NEAR(corners[3].y, 300, 1e-3f);
    // The turned panel covers x 0 to 100 and y 100 to 300. The second point was inside before the
    // turn, so a hit test that ignored rotation would fail here.
    EXPECT_TRUE(panel.ContainsScreenPoint({50, 200}));
    EXPECT_FALSE(panel.ContainsScreenPoint({150, 150}));
}

TEST(RectTransform, MovingTheTransformMovesTheAnchoredPosition) {
    World world;
    Canvas& canvas = test::MakeCanvas(world);
    RectTransform& rt =
        test::MakeRect(world, canvas.gameObject(), "R", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {60, 60}, {20, 20}});
    rt.Resolve();
    EXPECT_EQ(rt.transform().position(), (Vector3{60, 60, 0}));
    rt.transform().SetPosition({225, 400, 0});
    // The pivot is central, so the rect starts half a size, 10 pixels, before the new position.
    // With both anchors at the origin, the anchored position equals the position itself.
    test::ExpectRect(rt.ScreenRect(), {215, 390, 20, 20});
    EXPECT_EQ(rt.anchoredPosition, (Vector2{225, 400}));
}

TEST(RectTransform, SetSizeKeepsTheAnchorsAndStretchFillsTheParent) {
    World world;
    Canvas& canvas = test::MakeCanvas(world);
    RectTransform& rt = test::MakeRect(world, canvas.gameObject(), "R", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 10}});
    rt.SetSize({300, 40});
    // The anchors span the full 450 across, so a width of 300 is stored as 300 - 450 = -150; they
    // coincide vertically, so 40 is stored unchanged.
    EXPECT_EQ(rt.sizeDelta, (Vector2{-150, 40}));
    test::ExpectRect(rt.ScreenRect(), {75, 0, 300, 40});
    rt.Stretch();
    test::ExpectRect(rt.ScreenRect(), {0, 0, 450, 800});
    EXPECT_EQ(rt.rootCanvas(), &canvas);
}

}  // namespace
}  // namespace engine
