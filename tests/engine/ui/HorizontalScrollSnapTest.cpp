/*
 * Checks a pager that slides four pages through a viewport and always comes to rest with one of
 * them centred. The tests move it by page calls or by pointer drags, let the animation run out,
 * and compare the current page, the reported changes and the page centres on screen. A centred
 * page has its middle at x = 225, and its neighbours lie 300 pixels to either side.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalScrollSnap.h"
#include "tests/engine/ui/UiTestUtil.h"

namespace engine {
namespace {

/// A 300 x 200 viewport centred on a 450 x 800 screen, with four 300-wide pages.
struct Fixture : test::UiScene {
    Image& viewport = test::MakeImage(world, canvas.gameObject(), "Viewport",
                                      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 200}});
    RectTransform& content = test::MakeRect(world, viewport.gameObject(), "Content", {});
    // Members are initialised in the order they are declared, and MakeSnap uses viewport and
    // content, so both have to stay above this line.
    HorizontalScrollSnap& snap = MakeSnap();
    std::vector<int> changes;

    HorizontalScrollSnap& MakeSnap() {
        HorizontalScrollSnap& s = viewport.gameObject().AddComponent<HorizontalScrollSnap>();
        s.content = &content;
        for (int i = 0; i < 4; ++i) {
            GameObject& page = world.CreateGameObject("Page" + std::to_string(i));
            RectTransform& rt = RectTransform::Of(page);
            rt.sizeDelta = {300, 200};
            // The scroller puts the page under content itself, which is why PageCentreX can find
            // page i as child i of content.
            s.AddChild(page);
        }
        s.onPageChange.AddListener([this](const MethodArg& a) { changes.push_back(std::get<int>(a)); });
        return s;
    }

    float PageCentreX(int i) {
        return RectTransform::Of(content.gameObject().child(static_cast<size_t>(i))).ScreenRect().center().x;
    }

    void Settle() {
        // At most 300 steps, or 5 seconds of game time, so an animation that never settles fails
        // the checks that follow instead of hanging the test.
        for (int i = 0; i < 300 && !snap.isSettled(); ++i) world.Step(1.0 / 60.0);
    }
};

TEST(HorizontalScrollSnap, PagesSitOnePageApartWithTheCurrentOneCentred) {
    Fixture f;
    // Has to be set before the first step, which is when the pager moves to its starting page.
    f.snap.startingPage = 1;
    f.world.Step(1.0 / 60.0);
    EXPECT_EQ(f.snap.pageCount(), 4);
    EXPECT_EQ(f.snap.currentPage(), 1);
    EXPECT_NEAR(f.PageCentreX(1), 225.0f, 1e-3f);
    EXPECT_NEAR(f.PageCentreX(2), 525.0f, 1e-3f);
    EXPECT_NEAR(f.PageCentreX(0), -75.0f, 1e-3f);
}

TEST(HorizontalScrollSnap, GoToScreenSnapsAndReportsThePageOnce) {
    Fixture f;
    f.world.Step(1.0 / 60.0);
    f.snap.GoToScreen(2);
    // The page number changes with the call, while the pages are still sliding; isSettled tells
    // when they have arrived.
    EXPECT_EQ(f.snap.currentPage(), 2);
    EXPECT_FALSE(f.snap.isSettled());
    f.Settle();
    EXPECT_TRUE(f.snap.isSettled());
    EXPECT_NEAR(f.PageCentreX(2), 225.0f, 1e-3f);
    // Page 9 is clamped to the last page, 3, and the second argument jumps there without an
    // animation.
    f.snap.GoToScreen(9, true);
    EXPECT_EQ(f.snap.currentPage(), 3);
    EXPECT_NEAR(f.PageCentreX(3), 225.0f, 1e-3f);
    f.snap.NextScreen();
    f.snap.PreviousScreen();
    // NextScreen on the last page goes nowhere and reports nothing, so after 2 and 3 comes just
    // the step back to 2.
    EXPECT_EQ(f.changes, (std::vector<int>{2, 3, 2}));
}

TEST(HorizontalScrollSnap, PlainTransformPositionsFollowTheScrollEveryFrame) {
    // Page code measures its distance from the viewport with Transforms alone.
    Fixture f;
    f.world.Step(1.0 / 60.0);
    f.snap.GoToScreen(2);
    f.Settle();
    Transform& page = f.content.gameObject().child(2).transform();
    Vector3 viewportInPage = page.InverseTransformPoint(f.viewport.transform().position());
    EXPECT_NEAR(viewportInPage.magnitude(), 0.0f, 1e-3f);
    Transform& first = f.content.gameObject().child(0).transform();
    // Page 0 is two pages left of the viewport, so the viewport is 2 * 300 = 600 units to its
    // right.
    EXPECT_NEAR(first.InverseTransformPoint(f.viewport.transform().position()).x, 600.0f, 1e-3f);
}

TEST(HorizontalScrollSnap, DragsSnapToTheNearestPageOrTurnOneOnAFastSwipe) {
    struct Case {
        const char* name;
        float dragX;  // pointer travel; left is negative
        // -120 is 0.4 of a page, so page 0 would still be nearest and the swipe rule turns it.
        // -200 is 0.67 of a page and rounds to 1; -560 is 1.87 and rounds to 2, reported once
        // without page 1.
        int page;
        std::vector<int> changes;
    };
    const Case cases[] = {
        {"short drag comes back", -60, 0, {}},
        {"past the threshold turns a page", -120, 1, {1}},
        {"past half a page lands on the next", -200, 1, {1}},
        {"nearly two pages", -560, 2, {2}},
        {"dragging right at the first page stays", 200, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.world.Step(1.0 / 60.0);
        f.Drag({225, 400}, {225 + c.dragX, 400}, 6);
        f.Settle();
        EXPECT_EQ(f.snap.currentPage(), c.page);
        EXPECT_EQ(f.changes, c.changes);
        EXPECT_NEAR(f.PageCentreX(c.page), 225.0f, 1e-3f);
    }
}

TEST(HorizontalScrollSnap, ADragOverAButtonOnAPageDoesNotClickIt) {
    Fixture f;
    GameObject& page0 = f.content.gameObject().child(0);
    Image& image = test::MakeImage(f.world, page0, "Collect", {});
    int clicks = 0;
    image.gameObject().AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
    f.world.Step(1.0 / 60.0);
    // The press lands on the button, but 125 pixels of travel hand the gesture to the scroller,
    // which turns the page and cancels the click.
    f.Drag({225, 400}, {100, 400}, 5);
    EXPECT_EQ(clicks, 0);
    f.Settle();
    EXPECT_EQ(f.snap.currentPage(), 1);
    f.snap.GoToScreen(0, true);
    f.Drag({225, 400}, {229, 400}, 2);  // under the drag threshold: a click
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(f.snap.currentPage(), 0);
}

}  // namespace
}  // namespace engine
