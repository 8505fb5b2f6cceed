/*
 * Checks how an on-screen stick turns a pointer position into a direction. The pointer's offset
 * from the background's centre is divided by the radius and cut to length 1; axis flags and the
 * dead zone then shape it, and snapping applies when the axes are read. Some tests call the
 * pointer handlers directly to look at the arithmetic, while the mode tests send whole gestures
 * through the scene to see where the background goes and when it is shown. Most expected values
 * are simply the pixel offset over a radius of 100.
 */
#include <gtest/gtest.h>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "tests/engine/ui/UiTestUtil.h"

namespace engine {
namespace {

/// A full-screen touch area on a 450 x 800 screen; the 200 x 200 background (radius 100) is
/// centred at (225, 200) with a 60 x 60 handle.
struct Fixture : test::UiScene {
    // Stretched over the whole canvas so that a press far from the ring still reaches the stick,
    // as the floating and dynamic modes need.
    Image& area =
        test::MakeImage(world, canvas.gameObject(), "Joystick", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    RectTransform& background = test::MakeImage(world, area.gameObject(), "Background",
                                                {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -200}, {200, 200}})
                                    .rectTransform();
    RectTransform& handle = test::MakeImage(world, background.gameObject(), "Handle",
                                            {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 60}})
                                .rectTransform();
    // Comes last because MakeStick stores the addresses of background and handle, which have to be
    // initialised by then.
    Joystick& stick = MakeStick();

    Joystick& MakeStick() {
        // The area is invisible but still takes presses, so the ring and its handle are all that
        // shows.
        area.color = Color::clear();
        Joystick& j = area.gameObject().AddComponent<Joystick>();
        j.background = &background;
        j.handle = &handle;
        return j;
    }

    /// Presses at the centre and drags by the offset, calling the handlers directly.
    Vector2 DragBy(Vector2 offset) {
        // Just the position is filled in, and no step or event system is involved. The stick stays
        // held afterwards, so a test can go on reading it; a release would set the input back to
        // zero.
        PointerEventData d;
        d.position = {225, 200};
        stick.OnPointerDown(d);
        d.position = Vector2{225, 200} + offset;
        stick.OnDrag(d);
        return stick.input();
    }

    Vector2 BackgroundCentre() { return background.ScreenRect().center(); }
};

void ExpectVec(Vector2 got, Vector2 want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
}

TEST(Joystick, AxisFlagsAndDeadZoneShapeTheRawInput) {
    struct Case {
        const char* name;
        AxisOptions axes;
        float deadZone;
        Vector2 offset;
        Vector2 input;
    };
    // (300, 400) is (3, 4) radii, five long, and is cut to (0.6, 0.8). The dead zone compares
    // lengths after unused axes are dropped: (10, 90) on a horizontal stick leaves 0.1, which is
    // below 0.2. A length equal to the dead zone counts as inside, and one beyond it is not
    // rescaled, so 0.3 stays 0.3.
    const Case cases[] = {
        {"both, inside the ring", AxisOptions::Both, 0, {50, 0}, {0.5f, 0}},
        {"both, beyond the ring is cut to length 1", AxisOptions::Both, 0, {300, 400}, {0.6f, 0.8f}},
        {"horizontal (2) only", AxisOptions::Horizontal, 0, {30, 80}, {0.3f, 0}},
        {"vertical (4) only", AxisOptions::Vertical, 0, {30, 80}, {0, 0.8f}},
        {"both (6)", static_cast<AxisOptions>(6), 0, {30, 80}, {0.3f, 0.8f}},
        {"no axis (0)", AxisOptions::None, 0, {30, 80}, {0, 0}},
        {"inside the dead zone", AxisOptions::Both, 0.2f, {10, 10}, {0, 0}},
        {"just beyond the dead zone keeps its length", AxisOptions::Both, 0.2f, {30, 0}, {0.3f, 0}},
        {"at the dead zone is zero", AxisOptions::Both, 0.25f, {25, 0}, {0, 0}},
        {"one axis: the dead zone applies to what is left", AxisOptions::Horizontal, 0.2f, {10, 90}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.stick.axisOptions = c.axes;
        f.stick.deadZone = c.deadZone;
        Vector2 in = f.DragBy(c.offset);
        ExpectVec(in, c.input);
        // The small allowance covers float rounding when a long offset is scaled down to length 1.
        EXPECT_LE(in.magnitude(), 1.0f + 1e-6f);
    }
}

TEST(Joystick, SnappingPicksEightSectorsAndTheDirectionStaysWithinLengthOne) {
    struct Case {
        const char* name;
        AxisOptions axes;
        bool snapX, snapY;
        Vector2 offset;
        Vector2 horizontalVertical;
        Vector2 direction;
    };
    // Each part of a diagonal of length 1, which is 1 / sqrt(2).
    const float d = 0.70710678f;
    // The sector edges lie 22.5 degrees either side of each axis. (38, 92) is atan(38 / 92) = 22.4
    // degrees from up and loses its x, while (39, 92) is 23.0 degrees off and keeps both. With a
    // single axis there is no angle to judge, so (5, 90) on a horizontal stick gives a full 1.
    const Case cases[] = {
        {"no snapping passes the raw input", AxisOptions::Both, false, false, {30, 40}, {0.3f, 0.4f}, {0.3f, 0.4f}},
        {"right", AxisOptions::Both, true, true, {90, 0}, {1, 0}, {1, 0}},
        {"mostly right: within 22.5 degrees of horizontal", AxisOptions::Both, true, true, {90, 10}, {1, 0}, {1, 0}},
        {"diagonal snaps both and is shortened", AxisOptions::Both, true, true, {50, 50}, {1, 1}, {d, d}},
        {"down left diagonal", AxisOptions::Both, true, true, {-40, -40}, {-1, -1}, {-d, -d}},
        {"22.4 degrees from up snaps x to 0", AxisOptions::Both, true, true, {38, 92}, {0, 1}, {0, 1}},
        {"23 degrees from up is a diagonal", AxisOptions::Both, true, true, {39, 92}, {1, 1}, {d, d}},
        {"only x snaps", AxisOptions::Both, true, false, {30, 40}, {1, 0.4f}, Vector2(1, 0.4f).normalized()},
        {"horizontal stick snaps any x", AxisOptions::Horizontal, true, true, {5, 90}, {1, 0}, {1, 0}},
        {"vertical stick snaps any y", AxisOptions::Vertical, true, true, {90, -5}, {0, -1}, {0, -1}},
        {"zero stays zero", AxisOptions::Both, true, true, {0, 0}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.stick.axisOptions = c.axes;
        f.stick.snapX = c.snapX;
        f.stick.snapY = c.snapY;
        f.DragBy(c.offset);
        // Horizontal() and Vertical() are read one by one and may form (1, 1). Direction()
        // shortens that pair when it is longer than 1, but leaves (0.3, 0.4) alone.
        ExpectVec({f.stick.Horizontal(), f.stick.Vertical()}, c.horizontalVertical);
        ExpectVec(f.stick.Direction(), c.direction);
        EXPECT_LE(f.stick.Direction().magnitude(), 1.0f + 1e-6f);
    }
}

TEST(Joystick, SnapFloatOnItsOwnFollowsTheCurrentInput) {
    Fixture f;
    // (90, 10) is 6.3 degrees from horizontal, so the sector turns x = 0.9 into 1 and y = 0.1 into
    // 0. The sector comes from the stick's own input, not from the value passed in.
    f.DragBy({90, 10});
    EXPECT_EQ(f.stick.SnapFloat(f.stick.input().x, AxisOptions::Horizontal), 1.0f);
    EXPECT_EQ(f.stick.SnapFloat(f.stick.input().y, AxisOptions::Vertical), 0.0f);
    // A zero value stays zero even while the stick is held to the right.
    EXPECT_EQ(f.stick.SnapFloat(0.0f, AxisOptions::Horizontal), 0.0f);
}

TEST(Joystick, HandleRangeScalesHowFarTheHandleTravels) {
    struct Case {
        float range;
        Vector2 offset;
        // The cut input times the radius times the range: 0.5 * 100 * 0.5 = 25 in the second case.
        // The pull of 500 is cut to length 1 first, so the handle stops at -100.
        Vector2 handle;
    };
    for (const Case& c :
         {Case{1.0f, {50, 0}, {50, 0}}, Case{0.5f, {50, 0}, {25, 0}}, Case{1.0f, {0, -500}, {0, -100}}}) {
        SCOPED_TRACE(c.range);
        Fixture f;
        f.stick.handleRange = c.range;
        f.DragBy(c.offset);
        ExpectVec(f.handle.anchoredPosition, c.handle);
    }
}

TEST(Joystick, ModesDecideWhereTheBackgroundIsThroughAGesture) {
    struct Case {
        const char* name;
        JoystickType mode;
        bool visibleBeforePress;
        Vector2 centreAfterPress;
        Vector2 inputAfterNudge;  // dragged to (150, 600)
        Vector2 centreAfterPull;  // dragged to (400, 600)
        bool visibleAfterRelease;
    };
    // At (150, 600) the fixed ring at (225, 200) sees an offset of (-75, 400), while the moved
    // rings see 50 / 100 = 0.5. At (400, 600) the pointer is 300 from the pressed point; the
    // dynamic ring follows by the 200 beyond its radius and ends at x = 300, and the floating one
    // stays.
    const Case cases[] = {
        {"fixed", JoystickType::Fixed, true, {225, 200}, Vector2(-75, 400).normalized(), {225, 200}, true},
        {"floating", JoystickType::Floating, false, {100, 600}, {0.5f, 0}, {100, 600}, false},
        {"dynamic", JoystickType::Dynamic, false, {100, 600}, {0.5f, 0}, {300, 600}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.stick.joystickType = c.mode;
        // joystickType is a plain field here, and the first step is what applies it and hides the
        // ring for the floating and dynamic modes.
        f.world.Step(0.016);
        EXPECT_EQ(f.background.gameObject().activeSelf(), c.visibleBeforePress);
        // Well above the fixed ring, which covers y 100 to 300, so the press is taken by the touch
        // area in every mode.
        f.Press({100, 600});
        EXPECT_TRUE(f.stick.isHeld());
        EXPECT_TRUE(f.background.gameObject().activeSelf());
        ExpectVec(f.BackgroundCentre(), c.centreAfterPress, 1e-3f);
        f.MoveTo({150, 600});
        ExpectVec(f.stick.input(), c.inputAfterNudge);
        f.MoveTo({400, 600});
        ExpectVec(f.BackgroundCentre(), c.centreAfterPull, 1e-3f);
        // After the long pull all modes read full length: the fixed and floating offsets are cut,
        // and the dynamic ring has moved until the pointer sits on its edge.
        EXPECT_NEAR(f.stick.input().magnitude(), 1.0f, 1e-5f);
        f.Release({400, 600});
        EXPECT_FALSE(f.stick.isHeld());
        ExpectVec(f.stick.input(), {0, 0});
        ExpectVec(f.handle.anchoredPosition, {0, 0});
        EXPECT_EQ(f.background.gameObject().activeSelf(), c.visibleAfterRelease);
    }
}

TEST(Joystick, SetModeBackToFixedRestoresTheAuthoredPlace) {
    Fixture f;
    f.stick.joystickType = JoystickType::Floating;
    f.world.Step(0.016);
    f.Press({100, 600});
    f.Release({100, 600});
    // Needs no step, unlike setting the field. The gesture left the ring hidden at (100, 600), so
    // the stick has to remember its authored position to bring it back.
    f.stick.SetMode(JoystickType::Fixed);
    EXPECT_TRUE(f.background.gameObject().activeSelf());
    ExpectVec(f.BackgroundCentre(), {225, 200}, 1e-3f);
    // Taking the vertical flag (4) out of both (6) leaves horizontal (2).
    f.stick.SetAxisOptions(WithoutAxis(AxisOptions::Both, AxisOptions::Vertical));
    EXPECT_EQ(f.stick.axisOptions, AxisOptions::Horizontal);
    EXPECT_TRUE(HasAxis(f.stick.axisOptions | AxisOptions::Vertical, AxisOptions::Vertical));
}

TEST(Joystick, ScaledCanvasMeasuresTheRadiusInScreenPixels) {
    Fixture f;
    f.canvas.uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    f.canvas.referenceResolution = {225, 400};  // scale 2: the 100-unit radius is 200 pixels
    f.world.Step(0.016);
    // Read back instead of written as (225, 200): at scale 2 the authored offset of -200 units is
    // 400 pixels, so the centre moves.
    Vector2 centre = f.BackgroundCentre();
    PointerEventData d;
    d.position = centre;
    f.stick.OnPointerDown(d);
    // 100 pixels over a radius of 200 pixels is 0.5; measured in unscaled units it would already
    // be at full length.
    d.position = centre + Vector2{100, 0};
    f.stick.OnDrag(d);
    ExpectVec(f.stick.input(), {0.5f, 0});
}

}  // namespace
}  // namespace engine
