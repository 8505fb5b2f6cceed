/*
 * Checks what the UI hands over for drawing: the order of graphics, their clipping, their final
 * colour and the rectangle they fill. CollectUiGraphics walks the world and returns entries from
 * back to front, including some that are marked as not drawn. The Image tests then cover the
 * colour and local rectangle of a single graphic. The fill test also uses the global sprite
 * catalogue, which outlives each world and is therefore cleared at the end.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/SpriteCatalog.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "tests/engine/ui/UiTestUtil.h"

namespace engine {
namespace {

// Reduces the draw list to object names in list order; with drawnOnly set, entries whose drawn
// flag is false are left out.
std::vector<std::string> Names(World& world, bool drawnOnly) {
    std::vector<std::string> out;
    for (const UiGraphicEntry& e : CollectUiGraphics(world)) {
        if (!drawnOnly || e.drawn) out.push_back(e.graphic->gameObject().name());
    }
    return out;
}

TEST(UiDrawList, ListsGraphicsBackToFrontAcrossCanvases) {
    World world;
    Canvas& top = test::MakeCanvas(world, {450, 800}, "Top");
    // The canvas made first gets the higher order, so listing by creation order would put TopImage
    // first and fail.
    top.sortingOrder = 2;
    test::MakeImage(world, top.gameObject(), "TopImage", {});
    Canvas& base = test::MakeCanvas(world, {450, 800}, "Base");
    Image& panel = test::MakeImage(world, base.gameObject(), "Panel", {});
    test::MakeImage(world, panel.gameObject(), "PanelChild", {});
    test::MakeImage(world, base.gameObject(), "Sibling", {});
    Image& hidden = test::MakeImage(world, base.gameObject(), "Hidden", {});
    hidden.gameObject().SetActive(false);
    Image& off = test::MakeImage(world, base.gameObject(), "Off", {});
    off.SetEnabled(false);
    EXPECT_EQ(Names(world, true), (std::vector<std::string>{"Panel", "PanelChild", "Sibling", "TopImage"}));

    Mask& mask = panel.gameObject().AddComponent<Mask>();
    // Hiding the mask's own graphic keeps its entry in the list, undrawn at index 0, and its
    // children are still clipped by it.
    mask.showMaskGraphic = false;
    EXPECT_EQ(Names(world, true), (std::vector<std::string>{"PanelChild", "Sibling", "TopImage"}));
    auto entries = CollectUiGraphics(world);
    EXPECT_FALSE(entries[0].drawn);
    EXPECT_TRUE(entries[1].clipped);
    // The default spec is a centred 100 x 100 rect, so the panel starts at (225 - 50, 400 - 50).
    test::ExpectRect(entries[1].clipRect, {175, 350, 100, 100});
    EXPECT_FALSE(entries[2].clipped);
}

TEST(Image, ResolvedColourMultipliesTintAndEveryGroupAlpha) {
    World world;
    Canvas& canvas = test::MakeCanvas(world);
    canvas.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    RectTransform& panel = test::MakeRect(world, canvas.gameObject(), "Panel", {});
    CanvasGroup& inner = panel.gameObject().AddComponent<CanvasGroup>();
    inner.alpha = 0.5f;
    Image& image = test::MakeImage(world, panel.gameObject(), "Image", {});
    image.color = {1, 0.5f, 1, 0.8f};
    image.tintColor = {0.5f, 1, 1, 1};
    // Red is 1 x 0.5 from the tint; alpha is 0.8 x 0.5 x 0.5 = 0.2 with both groups counted.
    EXPECT_EQ(image.ResolvedColor(), (Color{0.5f, 0.5f, 1, 0.2f}));
    inner.ignoreParentGroups = true;
    // The canvas group drops out, leaving 0.8 x 0.5 from the inner group.
    EXPECT_EQ(image.ResolvedColor(), (Color{0.5f, 0.5f, 1, 0.4f}));
    inner.SetEnabled(false);
    // The same 0.4 now comes from the other group: a disabled group loses both its alpha and its
    // ignoreParentGroups flag, so the canvas's 0.5 applies again.
    EXPECT_EQ(image.ResolvedColor(), (Color{0.5f, 0.5f, 1, 0.4f}));
}

TEST(Image, FillAndAspectGiveTheDrawnRectangle) {
    struct Case {
        const char* name;
        ImageType type;
        FillMethod method;
        int origin;
        float amount;
        bool preserveAspect;
        Rect local;  // relative to the centre pivot of a 200 x 100 rect
    };
    // Origin 0 fills from the left or bottom and 1 from the right or top. A quarter of 200 is 50,
    // so filling from the right starts at 100 - 50 = 50. A Simple image ignores the amount, and a
    // radial fill leaves the rectangle whole. The square sprite is limited by the height of 100
    // and centred, so it runs from -50 to 50.
    const Case cases[] = {
        {"simple", ImageType::Simple, FillMethod::Horizontal, 0, 0.3f, false, {-100, -50, 200, 100}},
        {"horizontal from the left", ImageType::Filled, FillMethod::Horizontal, 0, 0.25f, false, {-100, -50, 50, 100}},
        {"horizontal from the right", ImageType::Filled, FillMethod::Horizontal, 1, 0.25f, false, {50, -50, 50, 100}},
        {"vertical from the bottom", ImageType::Filled, FillMethod::Vertical, 0, 0.5f, false, {-100, -50, 200, 50}},
        {"vertical from the top", ImageType::Filled, FillMethod::Vertical, 1, 0.5f, false, {-100, 0, 200, 50}},
        {"amount above 1 is full", ImageType::Filled, FillMethod::Horizontal, 0, 1.5f, false, {-100, -50, 200, 100}},
        {"radial keeps the rectangle", ImageType::Filled, FillMethod::Radial360, 0, 0.5f, false, {-100, -50, 200, 100}},
        {"square sprite kept square", ImageType::Simple, FillMethod::Horizontal, 0, 1, true, {-50, -50, 100, 100}},
    };
    // The size must be known before the last case, which takes its aspect ratio from it.
    SpriteCatalog::Global().SetSize("square", {64, 64});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Canvas& canvas = test::MakeCanvas(world);
        Image& image = test::MakeImage(world, canvas.gameObject(), "Fill",
                                       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
        image.sprite = "square";
        image.type = c.type;
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillAmount = c.amount;
        image.preserveAspect = c.preserveAspect;
        test::ExpectRect(image.FilledRect(), c.local);
    }
    SpriteCatalog::Global().Clear();
}

}  // namespace
}  // namespace engine
