/*
 * Checks how a canvas turns screen pixels into layout units and how the rectangles beneath it
 * follow. The scaling tests set the scale fields on a canvas built for a given screen, then
 * compare its rect, scale factor and size with numbers worked out by hand. No step runs after
 * those fields are set, so the getters have to reflect them at once. The last test pushes a resize
 * through the input and steps the world, then places a world-space canvas by its transform.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "tests/engine/ui/UiTestUtil.h"

namespace engine {
namespace {

TEST(Canvas, ReferenceResolutionScalesTheLayoutToTheScreen) {
    struct Case {
        const char* name;
        Vector2 screen;
        Vector2 reference;
        // 0 takes the width ratio and 1 the height ratio. In the half case the ratios are 1 and
        // 0.5625, so the scale is sqrt(1 * 0.5625) = 0.75, where a plain average would give 0.78.
        float match;
        float scale;
    };
    const Case cases[] = {
        {"450x800 screen, 1080x1920 layout", {450, 800}, {1080, 1920}, 0.0f, 450.0f / 1080.0f},
        {"450x800 screen, 1080x1920 layout, by height", {450, 800}, {1080, 1920}, 1.0f, 800.0f / 1920.0f},
        {"1080x1920 screen, 1080x1920 layout", {1080, 1920}, {1080, 1920}, 0.5f, 1.0f},
        {"1080x1920 screen, 450x800 layout", {1080, 1920}, {450, 800}, 0.0f, 2.4f},
        {"1080x1920 screen, 450x800 layout, by height", {1080, 1920}, {450, 800}, 1.0f, 2.4f},
        {"450x800 screen, 450x800 layout", {450, 800}, {450, 800}, 0.0f, 1.0f},
        // A wider screen than the layout: width and height disagree, the match blends in log space.
        {"1080x1080 screen, 1080x1920 layout, by width", {1080, 1080}, {1080, 1920}, 0.0f, 1.0f},
        {"1080x1080 screen, 1080x1920 layout, by height", {1080, 1080}, {1080, 1920}, 1.0f, 0.5625f},
        {"1080x1080 screen, 1080x1920 layout, half", {1080, 1080}, {1080, 1920}, 0.5f, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Canvas& canvas = test::MakeCanvas(world, c.screen);
        canvas.uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
        canvas.referenceResolution = c.reference;
        canvas.matchWidthOrHeight = c.match;
        RectTransform& root = RectTransform::Of(canvas.gameObject());
        // The canvas always covers the screen; its size in layout units is the screen over the scale.
        test::ExpectRect(root.ScreenRect(), {0, 0, c.screen.x, c.screen.y}, 1e-2f);
        EXPECT_NEAR(canvas.currentScaleFactor(), c.scale, 1e-4f);
        // Size times scale gives back the screen: the first case is 450 / (450 / 1080) = 1080
        // units wide, and the square screen matched by height is 1080 / 0.5625 = 1920 units wide.
        EXPECT_NEAR(root.size().x, c.screen.x / c.scale, 1e-2f);
        EXPECT_NEAR(root.size().y, c.screen.y / c.scale, 1e-2f);
    }
}

TEST(Canvas, AButtonAuthoredFor1080x1920KeepsItsShareOfA450x800Screen) {
    struct Case {
        Vector2 screen;
        Rect rect;
    };
    // Anchored 40 units from the top right corner, 200 x 100 units, authored at 1080 x 1920.
    for (const Case& c :
         {Case{{1080, 1920}, {840, 1780, 200, 100}}, Case{{450, 800}, {350, 741.6667f, 83.3333f, 41.6667f}}}) {
        SCOPED_TRACE(c.screen.x);
        World world;
        Canvas& canvas = test::MakeCanvas(world, c.screen);
        canvas.uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
        // Both ratios are 0.41667 on the small screen, so the match value makes no difference. The
        // inset becomes 16.667 pixels and the width 83.333, which puts the left edge at 450 -
        // 16.667 - 83.333 = 350.
        canvas.referenceResolution = {1080, 1920};
        RectTransform& rt =
            test::MakeRect(world, canvas.gameObject(), "Button", {{1, 1}, {1, 1}, {1, 1}, {-40, -40}, {200, 100}});
        test::ExpectRect(rt.ScreenRect(), c.rect, 1e-2f);
    }
}

TEST(Canvas, ScreenResizeReachesTheCanvasAndWorldSpaceKeepsItsTransform) {
    World world;
    Canvas& canvas = test::MakeCanvas(world, {450, 800});
    RectTransform& corner =
        test::MakeRect(world, canvas.gameObject(), "TR", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10}});
    Input::Of(world).Push(InputEvent::Resize({800, 450}));
    // The step carries the resize to the canvas. Pinned to the top right, the square moves from
    // (440, 790) to (790, 440).
    world.Step(0.016);
    test::ExpectRect(corner.ScreenRect(), {790, 440, 10, 10});

    GameObject& worldGo = world.CreateGameObject("WorldCanvas");
    worldGo.transform().SetPosition({5, 0, 3});
    worldGo.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    RectTransform& wrt = RectTransform::Of(worldGo);
    wrt.sizeDelta = {200, 100};
    Canvas& wc = worldGo.AddComponent<Canvas>();
    wc.renderMode = RenderMode::WorldSpace;
    auto corners = wrt.GetWorldCorners();
    // 200 x 100 units at 0.01 make 2 x 1 world units around (5, 0, 3), so x runs from 4 to 6 and y
    // starts at -0.5.
    EXPECT_NEAR(corners[0].x, 4.0f, 1e-4f);
    EXPECT_NEAR(corners[0].y, -0.5f, 1e-4f);
    EXPECT_NEAR(corners[2].x, 6.0f, 1e-4f);
    EXPECT_NEAR(corners[2].z, 3.0f, 1e-4f);
}

}  // namespace
}  // namespace engine
