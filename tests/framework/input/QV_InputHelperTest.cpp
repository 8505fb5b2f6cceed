/*
 * Checks the static touch helper: marking touches as used hides them until game time moves on, and
 * a touch reports whether it lies over UI. The helper keeps its mark in a static, which all tests
 * and worlds in the process share.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/ui/EventSystem.h"
#include "framework/input/QV_InputHelper.h"
#include "tests/engine/ui/UiTestUtil.h"
#include "tests/framework/input/InputTestUtil.h"

namespace Quorvel::Utility {
namespace {

// Each test has a world with its own clock, so a mark left by an earlier test could match a time
// in this one. Resetting it to the lowest float before and after rules that out.
struct Helper : test::InputWorld {
    Helper() { QV_InputHelper::lastUsed = std::numeric_limits<float>::lowest(); }
    ~Helper() { QV_InputHelper::lastUsed = std::numeric_limits<float>::lowest(); }
};

TEST(QV_InputHelper, MarkUsedEmptiesTheTouchesForTheRestOfTheFrameOnly) {
    Helper h;
    h.Press({100, 200});
    ASSERT_EQ(QV_InputHelper::GetTouches().size(), 1u);
    QV_InputHelper::MarkUsed();
    EXPECT_TRUE(QV_InputHelper::GetTouches().empty());
    QV_InputHelper::TouchResult none = QV_InputHelper::GetTouch();
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.touch.position, engine::Vector2(0, 0));
    EXPECT_FALSE(none.overUI);
    // No new event is pushed; the finger is still down and is simply visible again.
    h.Frame();
    QV_InputHelper::TouchResult next = QV_InputHelper::GetTouch();
    EXPECT_TRUE(next.found);
    EXPECT_EQ(next.touch.position, engine::Vector2(100, 200));
}

TEST(QV_InputHelper, AtTimeScaleZeroTheConsumptionLastsUntilGameTimeMovesOn) {
    Helper h;
    h.Press({100, 200});
    h.world.SetTimeScale(0.0f);
    h.Frame();  // the scale applies from the next frame
    QV_InputHelper::MarkUsed();
    // Game time stands still, so each of these frames has the same time as the mark.
    for (int i = 0; i < 3; ++i) {
        h.Frame();
        EXPECT_TRUE(QV_InputHelper::GetTouches().empty()) << "frame " << i;
    }
    h.world.SetTimeScale(1.0f);
    h.Frame();
    EXPECT_EQ(QV_InputHelper::GetTouches().size(), 1u);
}

TEST(QV_InputHelper, OverUIIsAnyRaycastHitAndFalseWithoutAnEventSystem) {
    Helper h;
    h.Press({100, 200});
    EXPECT_FALSE(QV_InputHelper::IsOverUIObject({100, 200})) << "no event system";

    engine::Canvas& canvas = engine::test::MakeCanvas(h.world, {1080, 1920});
    h.world.CreateGameObject("EventSystem").AddComponent<engine::EventSystem>();
    // With anchors and pivot at the corner, the button covers x 50 to 150 and y 150 to 250, which
    // includes (100, 200) but not (500, 900).
    engine::test::MakeImage(h.world, canvas.gameObject(), "Button", {{0, 0}, {0, 0}, {0, 0}, {50, 150}, {100, 100}})
        .gameObject()
        .SetLayer(7);
    h.Frame();
    EXPECT_TRUE(QV_InputHelper::IsOverUIObject({100, 200})) << "any layer counts";
    EXPECT_FALSE(QV_InputHelper::IsOverUIObject({500, 900}));
    QV_InputHelper::TouchResult touch = QV_InputHelper::GetTouch();
    EXPECT_TRUE(touch.found);
    EXPECT_TRUE(touch.overUI);
}

}  // namespace
}  // namespace Quorvel::Utility
