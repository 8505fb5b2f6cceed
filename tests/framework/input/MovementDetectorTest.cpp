/*
 * Checks how a MovementDetector turns its horizontal and vertical action flags into two shared
 * axis values, from plain touches and from an on-screen joystick. The base fixture wires the
 * variables and the permission flag, and the derived one adds a canvas, a stick and its
 * background. The flags are set before the first frame, which also applies them to the stick.
 * Changes made later are announced through the detector's change methods.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Joystick.h"
#include "framework/input/MovementDetector.h"
#include "tests/engine/ui/UiTestUtil.h"
#include "tests/framework/input/InputTestUtil.h"

namespace Quorvel::Utility {
namespace {

using engine::AxisOptions;
using engine::Vector2;
using H = HorizontalAction;
using V = VerticalAction;

struct Movement : test::InputWorld {
    engine::SharedVariable<float> horizontal, vertical;
    engine::SharedVariable<bool> allow;
    MovementDetector& detector = world.CreateGameObject("Movement").AddComponent<MovementDetector>();

    // The permission is set and enabled before the detector gets the variable, so the first frame
    // already sees it.
    explicit Movement(bool allowed = true) {
        allow.initialValue = allowed;
        allow.OnEnable();
        detector.horizontal = &horizontal;
        detector.vertical = &vertical;
        detector.allowInput = &allow;
    }
};

TEST(MovementDetector, ActionFlagsDecideTheAxisValuesAroundAPress) {
    struct Case {
        const char* name;
        int horizontalFlags, verticalFlags;
        // After an idle frame, the press frame, a held frame, the release frame, the frame after.
        std::vector<float> h, v;
    };
    // Touch flags show one frame late: the press frame still records the idle value and the
    // release frame still the held one, as in {0, 0, 1, 1, 0}. Where flags compete, a touch flag
    // beats an always flag while held, so right with left on touch reads {1, 1, -1, -1, 1}.
    // Between two always flags left wins, and between two touch flags right wins.
    const Case cases[] = {
        {"right on touch down, nothing on update", int(H::RightOnTouchDown), 0, {0, 0, 1, 1, 0}, {0, 0, 0, 0, 0}},
        {"left on touch down", int(H::LeftOnTouchDown), 0, {0, 0, -1, -1, 0}, {0, 0, 0, 0, 0}},
        {"always left", int(H::AlwaysLeft), 0, {-1, -1, -1, -1, -1}, {0, 0, 0, 0, 0}},
        {"always left wins over always right",
         int(H::AlwaysLeft) | int(H::AlwaysRight),
         0,
         {-1, -1, -1, -1, -1},
         {0, 0, 0, 0, 0}},
        {"always right, left while touched",
         int(H::AlwaysRight) | int(H::LeftOnTouchDown),
         0,
         {1, 1, -1, -1, 1},
         {0, 0, 0, 0, 0}},
        {"right on touch down wins over left",
         int(H::RightOnTouchDown) | int(H::LeftOnTouchDown),
         0,
         {0, 0, 1, 1, 0},
         {0, 0, 0, 0, 0}},
        {"always forward", 0, int(V::AlwaysForward), {0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}},
        {"always backward", 0, int(V::AlwaysBackward), {0, 0, 0, 0, 0}, {-1, -1, -1, -1, -1}},
        {"forward on touch down", 0, int(V::ForwardOnTouchDown), {0, 0, 0, 0, 0}, {0, 0, 1, 1, 0}},
        {"backward on touch up acts while held", 0, int(V::BackwardOnTouchUp), {0, 0, 0, 0, 0}, {0, 0, -1, -1, 0}},
        {"both axes at once",
         int(H::RightOnTouchDown),
         int(V::AlwaysForward) | int(V::BackwardOnTouchUp),
         {0, 0, 1, 1, 0},
         {1, 1, -1, -1, 1}},
        {"no flags", 0, 0, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Movement m;
        m.detector.horizontalActions = static_cast<H>(c.horizontalFlags);
        m.detector.verticalActions = static_cast<V>(c.verticalFlags);
        std::vector<float> h, v;
        // Samples both axes after a frame. It has to follow each of the five steps once, or the
        // samples no longer line up with the expected lists.
        auto record = [&] {
            h.push_back(m.horizontal.Value());
            v.push_back(m.vertical.Value());
        };
        m.Frame();
        record();
        m.Press({100, 100});
        record();
        m.Frame();
        record();
        m.Release({100, 100});
        record();
        m.Frame();
        record();
        // Exact comparison is fine here, as the axis values are whole numbers: -1, 0 or 1.
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(v, c.v);
    }
}

TEST(MovementDetector, NothingIsWrittenWhileInputIsNotAllowed) {
    Movement m(false);
    // 0.5 is a value AlwaysRight would never produce, so finding it unchanged proves that nothing
    // was written, not even a zero.
    m.horizontal.initialValue = 0.5f;
    m.horizontal.OnEnable();
    m.detector.horizontalActions = H::AlwaysRight;
    m.Press({100, 100});
    m.Frame();
    EXPECT_EQ(m.horizontal.Value(), 0.5f);
    // Permission is read while running, so the same detector starts writing on the next frame
    // without further setup.
    m.allow.SetValue(true);
    m.Frame();
    EXPECT_EQ(m.horizontal.Value(), 1.0f);
}

/// A fixed stick on a 450 x 800 screen with a 200 x 200 background centred at (225, 200).
struct StickMovement : Movement {
    engine::Canvas& canvas = engine::test::MakeCanvas(world);
    engine::Image& area =
        engine::test::MakeImage(world, canvas.gameObject(), "Joystick", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // The anchors sit in the middle of the area, at (225, 400) on a 450 x 800 screen, and the
    // offset of -200 brings the centre down to (225, 200). DragBy relies on that point, so the two
    // must change together.
    engine::RectTransform& background =
        engine::test::MakeImage(world, area.gameObject(), "Background",
                                {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -200}, {200, 200}})
            .rectTransform();
    engine::Joystick& stick = area.gameObject().AddComponent<engine::Joystick>();

    StickMovement() {
        stick.background = &background;
        // Starts with no axes, so those a test finds later can only come from the detector's
        // flags.
        stick.axisOptions = AxisOptions::None;
        detector.currentInstantiatedJoyStick = &area.gameObject();
    }
    // Presses at the background's centre and drags away from it. The background's half size of 100
    // px is full deflection, so an offset of (30, 40) reads as 0.3 and 0.4.
    void DragBy(Vector2 offset) {
        engine::PointerEventData d;
        d.position = {225, 200};
        stick.OnPointerDown(d);
        d.position = Vector2{225, 200} + offset;
        stick.OnDrag(d);
    }
};

TEST(MovementDetector, JoystickFlagsAddTheirAxesAndReadTheSticksInput) {
    struct Case {
        const char* name;
        bool horizontalStick, verticalStick, snapX;
        AxisOptions axes;
        float h, v;
    };
    // An axis without its joystick flag stays at 0 although the drag moves both ways. With snapX
    // the horizontal 0.3 becomes a full 1, while the vertical 0.4 stays as it is.
    const Case cases[] = {
        {"horizontal only: flag 2, no vertical input", true, false, false, AxisOptions::Horizontal, 0.3f, 0.0f},
        {"vertical only: flag 4", false, true, false, AxisOptions::Vertical, 0.0f, 0.4f},
        {"both: flag 6", true, true, false, AxisOptions::Both, 0.3f, 0.4f},
        {"snapped horizontal", true, true, true, AxisOptions::Both, 1.0f, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StickMovement m;
        m.stick.snapX = c.snapX;
        m.detector.joystickType = engine::JoystickType::Dynamic;
        m.detector.horizontalActions = c.horizontalStick ? H::JoyStick : H::None;
        m.detector.verticalActions = c.verticalStick ? V::JoyStick : V::None;
        // This frame has to come before the drag: until the detector has applied its flags, the
        // stick's axes are still None.
        m.Frame();
        EXPECT_EQ(m.stick.axisOptions, c.axes);
        EXPECT_EQ(m.stick.joystickType, engine::JoystickType::Dynamic) << "the mode is applied before the first frame";
        m.DragBy({30, 40});
        m.Frame();
        EXPECT_NEAR(m.horizontal.Value(), c.h, 1e-5f);
        EXPECT_NEAR(m.vertical.Value(), c.v, 1e-5f);
    }
}

TEST(MovementDetector, RemovingTheLastJoystickAxisDestroysAndForgetsTheJoystick) {
    StickMovement m;
    m.detector.horizontalActions = H::JoyStick;
    m.detector.verticalActions = V::JoyStick;
    m.Frame();
    ASSERT_EQ(m.stick.axisOptions, AxisOptions::Both);

    m.detector.verticalActions = V::None;
    // With one of the two flags left, the stick is kept and merely narrowed to the horizontal
    // axis.
    m.detector.OnVerticalActionsChanged();
    EXPECT_EQ(m.stick.axisOptions, AxisOptions::Horizontal);
    EXPECT_TRUE(m.detector.currentInstantiatedJoyStick.IsSet());

    m.detector.horizontalActions = H::None;
    m.detector.OnHorizontalActionsChanged();
    // The detector drops its reference at once, but the object itself lasts until the next frame,
    // so a Ref can still be taken below to watch it disappear.
    EXPECT_FALSE(m.detector.currentInstantiatedJoyStick.IsSet());
    engine::Ref<engine::GameObject> object = &m.area.gameObject();
    m.Frame();
    EXPECT_FALSE(object.Get());
}

}  // namespace
}  // namespace Quorvel::Utility
