/*
 * Checks how pointer input finds its target and becomes button clicks. The fixture's buttons write
 * their names into a shared list, so a test sends taps or single pointer events and then compares
 * that list, while the raycast queries are also asked directly for the ordered hits under a point.
 * Between them the tests cover canvas groups, sorting, masks, world-space canvases, throwing
 * listeners and the look of a button in each state. Events pushed by hand are followed by a world
 * step before anything is checked.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Mask.h"
#include "tests/engine/ui/UiTestUtil.h"
#include "tests/support/TestLog.h"

namespace engine {
namespace {

struct Fixture : test::UiScene {
    std::vector<std::string> clicks;

    Button& MakeButton(GameObject& parent, const std::string& name, test::RectSpec spec) {
        Image& image = test::MakeImage(world, parent, name, spec);
        Button& b = image.gameObject().AddComponent<Button>();
        // The name is copied into the listener because the caller's string may be a temporary. The
        // fixture is held by pointer, so it has to stay where it was built for as long as its
        // buttons can click.
        b.onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }

    std::vector<std::string> HitNames(Vector2 at) {
        std::vector<std::string> out;
        // Keeps the order of RaycastAll, topmost first, so comparing the whole list checks the
        // stacking as well as the hits.
        for (const RaycastResult& r : events.RaycastAll(at)) out.push_back(r.gameObject->name());
        return out;
    }
};

// On the 450 x 800 canvas this covers x 125 to 325 and y 350 to 450. A point at (225, 400) is its
// middle, and (10, 10) lies well outside.
const test::RectSpec Centre{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}};

TEST(EventSystem, CanvasGroupsDecideWhichButtonTakesTheClick) {
    struct Case {
        const char* name;
        bool blocksRaycasts;
        bool groupInteractable;
        bool buttonInteractable;
        // Cuts the inner group off from the outer one: the outer group has blocksRaycasts off in
        // that case, yet Front is hit again because only the inner group's own settings count.
        bool innerIgnoresParents;
        // An empty list means that Front took the tap without clicking, and that Back, lying right
        // behind it, did not get it either.
        std::vector<std::string> clicks;
    };
    // "Front" sits inside a group (optionally inside a second, inner group), over "Back".
    const Case cases[] = {
        {"plain", true, true, true, false, {"Front"}},
        {"blocksRaycasts off passes the click behind", false, true, true, false, {"Back"}},
        {"group not interactable blocks but does not click", true, false, true, false, {}},
        {"button not interactable blocks but does not click", true, true, false, false, {}},
        {"inner group ignoring its parents takes the click again", false, true, true, true, {"Front"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // Back is created before the panel, so the panel's content is drawn over it. The panel
        // stretches over the whole canvas, which puts Front on exactly the same rectangle as Back.
        f.MakeButton(f.canvas.gameObject(), "Back", Centre);
        RectTransform& panel =
            test::MakeRect(f.world, f.canvas.gameObject(), "Panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        CanvasGroup& group = panel.gameObject().AddComponent<CanvasGroup>();
        group.blocksRaycasts = c.blocksRaycasts;
        group.interactable = c.groupInteractable;
        GameObject* parent = &panel.gameObject();
        if (c.innerIgnoresParents) {
            RectTransform& inner =
                test::MakeRect(f.world, panel.gameObject(), "Inner", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
            inner.gameObject().AddComponent<CanvasGroup>().ignoreParentGroups = true;
            parent = &inner.gameObject();
        }
        Button& front = f.MakeButton(*parent, "Front", Centre);
        front.interactable = c.buttonInteractable;
        f.Tap({225, 400});
        EXPECT_EQ(f.clicks, c.clicks);
    }
}

TEST(EventSystem, RaycastAllListsEveryTargetTopmostFirstWithItsLayer) {
    Fixture f;
    f.canvas.sortingOrder = 0;
    Canvas& overlay = test::MakeCanvas(f.world, {450, 800}, "Overlay");
    // The higher sorting order puts everything on this canvas in front of the fixture's canvas,
    // which has order 0.
    overlay.sortingOrder = 5;
    Image& popup = test::MakeImage(f.world, overlay.gameObject(), "Popup", Centre);
    popup.gameObject().SetLayer(7);
    Image& background =
        test::MakeImage(f.world, f.canvas.gameObject(), "Background", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    Image& icon = test::MakeImage(f.world, background.gameObject(), "Icon", Centre);
    icon.gameObject().SetLayer(5);
    Image& label = test::MakeImage(f.world, background.gameObject(), "Decoration", Centre);
    // Takes Decoration out of the hits although it covers the tested point, which leaves four
    // results from five images.
    label.raycastTarget = false;
    Image& sibling = test::MakeImage(f.world, background.gameObject(), "Badge", Centre);

    auto hits = f.events.RaycastAll({225, 400});
    // Must be an ASSERT: it ends the test on a wrong count, before the loop can index past the
    // four expected entries.
    ASSERT_EQ(hits.size(), 4u);
    // The overlay comes first, then later siblings before earlier ones, so Badge precedes Icon,
    // and the parent comes after its children.
    const char* names[] = {"Popup", "Badge", "Icon", "Background"};
    const int layers[] = {7, 0, 5, 0};
    for (size_t i = 0; i < hits.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(hits[i].gameObject->name(), names[i]);
        EXPECT_EQ(hits[i].layer, layers[i]);
    }
    EXPECT_EQ(hits[0].canvas.Get(), &overlay);
    EXPECT_EQ(f.HitNames({10, 10}), (std::vector<std::string>{"Background"}));
    // Icon is on layer 5 but lies below Popup on layer 7, so a hit at any depth counts and not
    // just the topmost one.
    EXPECT_TRUE(f.events.IsPointerOverLayer({225, 400}, 5));
    EXPECT_FALSE(f.events.IsPointerOverLayer({10, 10}, 5));
    // Inactive objects drop out of the hits, whether the image itself is switched off or the
    // canvas above it.
    sibling.gameObject().SetActive(false);
    overlay.gameObject().SetActive(false);
    EXPECT_EQ(f.HitNames({225, 400}), (std::vector<std::string>{"Icon", "Background"}));
}

TEST(EventSystem, ScreenPointsHaveYUpFromTheBottomLeft) {
    Fixture f;
    f.MakeButton(f.canvas.gameObject(), "BottomLeft", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}});
    EXPECT_TRUE(f.events.IsPointerOverUI({50, 50}));
    // (50, 750) is (50, 50) mirrored on an 800-pixel-high screen, so a y axis running downwards
    // would swap the two results.
    EXPECT_FALSE(f.events.IsPointerOverUI({50, 750}));
    f.Tap({50, 750});
    EXPECT_TRUE(f.clicks.empty());
    f.Tap({50, 50});
    EXPECT_EQ(f.clicks, (std::vector<std::string>{"BottomLeft"}));
    // The no-argument form asks at the input's pointer position.
    EXPECT_TRUE(f.events.IsPointerOverUI());
    Input::Of(f.world).Push(InputEvent::Move({400, 700}));
    f.world.Step(0.016);
    EXPECT_FALSE(f.events.IsPointerOverUI());
}

TEST(EventSystem, AReleaseAwayFromThePressedButtonDoesNotClick) {
    Fixture f;
    Button& a = f.MakeButton(f.canvas.gameObject(), "A", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}});
    f.MakeButton(f.canvas.gameObject(), "B", {{0, 0}, {0, 0}, {0, 0}, {200, 0}, {100, 100}});
    Input& in = Input::Of(f.world);
    in.Push(InputEvent::Down({50, 50}));
    // Stepping after each event lets the Pressed state be seen before the pointer moves on.
    f.world.Step(0.016);
    EXPECT_EQ(a.state(), ButtonState::Pressed);
    in.Push(InputEvent::Move({250, 50}));
    f.world.Step(0.016);
    in.Push(InputEvent::Up({250, 50}));
    f.world.Step(0.016);
    // B lies under the release but never saw the press, and A saw the press but not the release,
    // so neither clicks.
    EXPECT_TRUE(f.clicks.empty());
    EXPECT_EQ(a.state(), ButtonState::Normal);
    // Dragging off and back on before the release still clicks.
    in.Push(InputEvent::Down({50, 50}));
    f.world.Step(0.016);
    in.Push(InputEvent::Move({250, 50}));
    f.world.Step(0.016);
    // No move back is sent first: the release carries its own position, and (60, 40) is inside A
    // again.
    in.Push(InputEvent::Up({60, 40}));
    f.world.Step(0.016);
    EXPECT_EQ(f.clicks, (std::vector<std::string>{"A"}));
}

TEST(EventSystem, MasksClipHitsToTheirRectangle) {
    Fixture f;
    Image& window =
        test::MakeImage(f.world, f.canvas.gameObject(), "Window", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {100, 100}});
    Mask& mask = window.gameObject().AddComponent<Mask>();
    mask.showMaskGraphic = false;
    // Wide starts at the window's corner and covers x 100 to 400, but the window ends at x = 200.
    // So (250, 150) is on the button and outside the mask.
    f.MakeButton(window.gameObject(), "Wide", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 100}});
    // Window is still listed although its graphic is hidden: showMaskGraphic does not stop it from
    // being a raycast target.
    EXPECT_EQ(f.HitNames({150, 150}), (std::vector<std::string>{"Wide", "Window"}));
    EXPECT_TRUE(f.HitNames({250, 150}).empty());
    f.Tap({250, 150});
    EXPECT_TRUE(f.clicks.empty());
    mask.SetEnabled(false);
    EXPECT_EQ(f.HitNames({250, 150}), (std::vector<std::string>{"Wide"}));
}

TEST(EventSystem, AThrowingClickListenerIsLoggedAndRoutingGoesOn) {
    test::LogCapture log;
    Fixture f;
    Button& b = f.MakeButton(f.canvas.gameObject(), "Boom", Centre);
    // Added after the recording listener from MakeButton, which therefore runs first and notes the
    // click before this one throws.
    b.onClick.AddListener([] { throw std::runtime_error("bad click"); });
    f.Tap({225, 400});
    EXPECT_TRUE(log.Contains("EventSystem: OnPointerClick on 'Boom' threw: bad click", LogLevel::Error));
    // A second tap shows that the exception left no stuck press behind: the click is recorded
    // again.
    f.Tap({225, 400});
    EXPECT_EQ(f.clicks, (std::vector<std::string>{"Boom", "Boom"}));
}

TEST(EventSystem, WithoutAnEventSystemNothingIsCurrent) {
    World world;
    EXPECT_EQ(EventSystem::Current(world), nullptr);
    GameObject& go = world.CreateGameObject("ES");
    EventSystem& es = go.AddComponent<EventSystem>();
    EXPECT_EQ(EventSystem::Current(world), &es);
    // Switching off the object is enough to lose the current event system; the component need not
    // be removed.
    go.SetActive(false);
    EXPECT_EQ(EventSystem::Current(world), nullptr);
}

TEST(EventSystem, WorldSpaceCanvasesAreHitThroughTheRayProvider) {
    Fixture f;
    GameObject& boardGo = f.world.CreateGameObject("Board");
    boardGo.transform().SetPosition({0, 0, 10});
    RectTransform& board = RectTransform::Of(boardGo);
    board.sizeDelta = {4, 2};
    boardGo.AddComponent<Canvas>().renderMode = RenderMode::WorldSpace;
    boardGo.AddComponent<Image>();
    // Without a ray provider a screen point cannot be turned into a world ray, so the board is not
    // hit even at its centre.
    EXPECT_TRUE(f.HitNames({225, 400}).empty());
    // A stand-in camera: screen pixels map onto x, y at 1/100 units, looking down +z.
    f.events.SetWorldRayProvider([](Vector2 p) {
        return std::optional<ScreenRay>(ScreenRay{{(p.x - 225) / 100, (p.y - 400) / 100, 0}, {0, 0, 1}});
    });
    EXPECT_EQ(f.HitNames({225, 400}), (std::vector<std::string>{"Board"}));
    // The board covers x -2 to 2. Pixel 500 maps to (500 - 225) / 100 = 2.75, past its right edge,
    // while pixel 225 maps to 0.
    EXPECT_TRUE(f.HitNames({500, 400}).empty());
}

TEST(Button, TintAndSpriteSwapFollowTheState) {
    Fixture f;
    Button& b = f.MakeButton(f.canvas.gameObject(), "B", Centre);
    Image& image = *b.gameObject().GetComponent<Image>();
    image.sprite = "btn";
    f.world.Step(0.016);
    EXPECT_EQ(image.tintColor, b.colors.normalColor);
    b.SetInteractable(false);
    // SetInteractable recolours the image at once, with no step in between.
    EXPECT_EQ(image.tintColor, b.colors.disabledColor);
    EXPECT_FALSE(b.Press());
    b.SetInteractable(true);
    b.transition = ButtonTransition::SpriteSwap;
    b.spriteState.pressedSprite = "btn_down";
    Input::Of(f.world).Push(InputEvent::Down({225, 400}));
    f.world.Step(0.016);
    EXPECT_EQ(image.activeSprite(), "btn_down");
    // Under SpriteSwap the tint goes back to white, so the disabled colour set earlier does not
    // stain the pressed sprite.
    EXPECT_EQ(image.tintColor, Color::white());
    Input::Of(f.world).Push(InputEvent::Up({225, 400}));
    f.world.Step(0.016);
    EXPECT_EQ(image.activeSprite(), "btn");
    EXPECT_TRUE(b.Press());
    // One click comes from the pointer and one from the last Press(). The Press() on the disabled
    // button returned false and added nothing.
    EXPECT_EQ(f.clicks, (std::vector<std::string>{"B", "B"}));
}

}  // namespace
}  // namespace engine
