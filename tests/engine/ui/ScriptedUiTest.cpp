#include <gtest/gtest.h>

#include <vector>

#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "tests/engine/ui/UiTestUtil.h"
#include "tests/support/TestLog.h"

namespace engine {
namespace {

/// Counts presses that land on the world rather than the UI, as steering code does.
class WorldTapProbe final : public Component {
public:
    int worldTaps = 0;
    int uiTaps = 0;
    std::vector<Vector2> directions;
    Ref<Joystick> stick;
    bool paused = false;

protected:
    void Update() override {
        Input& in = Input::Of(world());
        if (in.GetPointerDown()) {
            EventSystem* es = EventSystem::Current(world());
            (es && es->IsPointerOverUI() ? uiTaps : worldTaps)++;
        }
        if (Joystick* j = stick.Get()) directions.push_back(j->Direction());
        if (in.GetKeyDown("Escape")) paused = true;
    }
};

TEST(ScriptedUi, AScriptFileDrivesButtonsAndTheJoystickHeadless) {
    test::LogCapture log;
    World world;
    Canvas& canvas = test::MakeCanvas(world, {1080, 1920});
    canvas.uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {1080, 1920};
    world.CreateGameObject("EventSystem").AddComponent<EventSystem>();

    // Authored at 1080 x 1920: a 400 x 200 button 140 units above the bottom centre.
    Image& play =
        test::MakeImage(world, canvas.gameObject(), "Play", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 140}, {400, 200}});
    int plays = 0;
    play.gameObject().AddComponent<Button>().onClick.AddListener([&] { ++plays; });

    // A joystick area over the lower left, its ring centred at (80, 200) pixels on the 450-wide screen.
    Image& area =
        test::MakeImage(world, canvas.gameObject(), "StickArea", {{0, 0}, {0, 0}, {0, 0}, {0, 240}, {400, 480}});
    area.color = Color::clear();
    RectTransform& ring =
        test::MakeImage(world, area.gameObject(), "Ring", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {192, 240}, {240, 240}})
            .rectTransform();
    Joystick& stick = area.gameObject().AddComponent<Joystick>();
    stick.background = &ring;
    stick.joystickType = JoystickType::Floating;

    WorldTapProbe& probe = world.CreateGameObject("Probe").AddComponent<WorldTapProbe>();
    probe.stick = &stick;

    auto script = std::make_unique<ScriptedInput>();
    ASSERT_TRUE(script->LoadFile(std::string(OFFSHORE_SOURCE_DIR) + "/tests/engine/ui/data/headless-menu.script"));
    ScriptedInput& played = static_cast<ScriptedInput&>(Input::Of(world).AddSource(std::move(script)));

    world.RunFor(2.0, 1.0 / 60.0);

    EXPECT_TRUE(played.finished());
    EXPECT_EQ(Input::Of(world).screenSize(), (Vector2{450, 800}));
    EXPECT_NEAR(canvas.currentScaleFactor(), 450.0f / 1080.0f, 1e-5f);
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(probe.worldTaps, 1);
    EXPECT_EQ(probe.uiTaps, 2);  // the Play button and the joystick drag
    // Dragging 120 pixels right from the press: the floating ring sits under the press, 50 pixels
    // of radius on this screen, so the stick reads full right until the release.
    float maxX = 0;
    for (Vector2 d : probe.directions) maxX = std::max(maxX, d.x);
    EXPECT_NEAR(maxX, 1.0f, 1e-5f);
    EXPECT_EQ(probe.directions.back(), (Vector2{0, 0}));
    EXPECT_FALSE(ring.gameObject().activeSelf());
    EXPECT_TRUE(probe.paused);
    EXPECT_TRUE(log.errors().empty());
}

}  // namespace
}  // namespace engine
