/*
 * Covers the joystick side of input: a JoystickManager that makes a stick from a template and
 * copies its direction into a shared variable, an InputHandler that swaps whole manager objects by
 * input type, and a JoystickHandler that rescales its object. The fixture registers the types,
 * then stores the templates in the world's asset registry, where they are found by name.
 * Destruction takes effect with a frame, so the tests step the world between cleaning up and
 * counting what is left.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/Template.h"
#include "engine/core/Transform.h"
#include "engine/events/EventKinds.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUiTypes.h"
#include "framework/input/InputHandler.h"
#include "framework/input/InputManager.h"
#include "framework/input/InputTypeRegistration.h"
#include "framework/input/JoystickHandler.h"
#include "framework/input/JoystickManager.h"
#include "tests/framework/input/InputTestUtil.h"
#include "tests/support/TestLog.h"

namespace Quorvel::Utility {
namespace {

using engine::JoystickType;
using engine::Vector2;

// The root stretches over its whole parent and is drawn with zero alpha, while the visible part is
// the 200 x 200 child. "#bg" refers to the component with the id "bg" in that child, so the two
// strings have to change together.
constexpr const char* StickJson = R"({
  "name": "Stick",
  "components": [
    {"type": "engine.RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
    {"type": "engine.Image", "fields": {"color": [0, 0, 0, 0]}},
    {"type": "engine.Joystick", "fields": {"background": "#bg", "axisOptions": "Both"}}
  ],
  "children": [{"name": "Background", "components": [
    {"type": "engine.RectTransform", "id": "bg", "fields": {"sizeDelta": [200, 200]}},
    {"type": "engine.Image"}]}]
})";

/// The templates a scene authors for steering: the stick, a canvas for scenes without one,
/// and one template per manager, all writing the shared direction value.
struct Steering : test::InputWorld {
    // The base class and its world are constructed before this member, so the asset can be added
    // here. Its name is what the "direction" fields in the templates below refer to.
    engine::SharedVariable<Vector2>& direction = AddAsset<engine::SharedVariable<Vector2>>("direction");

    // Types are registered before any template is added, so the type names in the JSON are known
    // by the time a template is used.
    Steering() : test::InputWorld({450, 800}) {
        engine::RegisterUiTypes();
        RegisterInputTypes();
        AddTemplate("Stick", StickJson);
        AddTemplate("JoystickCanvas", R"({"name": "JoystickCanvas", "components": [
            {"type": "engine.RectTransform"}, {"type": "engine.Canvas"}]})");
        AddTemplate("JoystickSteering", R"({"name": "JoystickSteering", "components": [
            {"type": "JoystickManager", "fields": {"joyStickTemplate": "Stick", "canvasForJoyStick": "JoystickCanvas",
                                                   "joystickType": "Floating", "direction": "direction"}}]})");
        AddTemplate("TouchSteering", R"({"name": "TouchSteering", "components": [
            {"type": "InputManager", "fields": {"inputDirection": "direction"}}]})");
    }
    // The type of the unique_ptr selects the asset type in AddAsset, which also gives the template
    // the name that Find and the JSON fields use.
    engine::Template& AddTemplate(const char* name, const char* json) {
        return AddAsset(name,
                        std::make_unique<engine::Template>(std::string(name) + ".json", nlohmann::json::parse(json)));
    }
    // The registry is sure to exist here, because adding `direction` has already created it.
    engine::Template* Find(const char* name) {
        return world.GetSystem<engine::AssetRegistry>()->Find<engine::Template>(name);
    }
    // Sets the fields by hand rather than through a template and leaves Init to the test, so a
    // test can still change a field before the stick is made.
    JoystickManager& MakeManager(JoystickType mode) {
        auto& m = world.CreateGameObject("Manager").AddComponent<JoystickManager>();
        m.joyStickTemplate = Find("Stick");
        m.canvasForJoyStick = Find("JoystickCanvas");
        m.joystickType = mode;
        m.direction = &direction;
        return m;
    }
    // Only the type of the pointer matters and it is never dereferenced, so callers pass a cast
    // nullptr to pick what is counted.
    size_t Count(auto* unusedTag) {
        using T = std::remove_pointer_t<decltype(unusedTag)>;
        return world.FindObjectsOfType<T>(true).size();
    }
    // Both templates are set whatever the type, so a test can switch inputType later and call Init
    // again.
    InputHandler& MakeHandler(InputType type) {
        auto& h = world.CreateGameObject("Input").AddComponent<InputHandler>();
        h.inputManager = Find("TouchSteering");
        h.joystickManager = Find("JoystickSteering");
        h.inputType = type;
        return h;
    }
};

TEST(JoystickManager, InitMakesOneJoystickOnACanvasWithTheManagersMode) {
    struct Case {
        const char* name;
        JoystickType mode;
        bool sceneHasCanvas;
    };
    const Case cases[] = {
        {"fixed, on the scene's canvas", JoystickType::Fixed, true},
        {"floating, on a canvas made from the template", JoystickType::Floating, false},
        {"dynamic", JoystickType::Dynamic, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::test::LogCapture log;
        Steering s;
        engine::Canvas* sceneCanvas = nullptr;
        if (c.sceneHasCanvas) {
            auto& go = s.world.CreateGameObject("SceneCanvas");
            engine::RectTransform::Of(go);
            sceneCanvas = &go.AddComponent<engine::Canvas>();
        }
        JoystickManager& m = s.MakeManager(c.mode);
        m.Init();
        // The repeated Init must keep the first stick; the counts below would read 2 if it made
        // another.
        m.Init();
        engine::Joystick* stick = m.currentInstantiatedJoyStick.Get();
        ASSERT_NE(stick, nullptr);
        EXPECT_EQ(s.Count((engine::Joystick*)nullptr), 1u) << "a second Init makes no second joystick";
        // One canvas is right in both setups: either the scene's own is used and none is added, or
        // the template supplies the only one.
        EXPECT_EQ(s.Count((engine::Canvas*)nullptr), 1u);
        EXPECT_EQ(stick->joystickType, c.mode);
        engine::Canvas* parentCanvas = stick->gameObject().parent()->GetComponent<engine::Canvas>();
        ASSERT_NE(parentCanvas, nullptr);
        if (sceneCanvas) {
            EXPECT_EQ(parentCanvas, sceneCanvas);
        }
        // The mode is changed after the stick was made, so the manager has to pass it on to the
        // existing stick.
        m.joystickType = JoystickType::Fixed;
        m.OnJoystickTypeChanged();
        EXPECT_EQ(stick->joystickType, JoystickType::Fixed);
        EXPECT_TRUE(log.errors().empty());
    }
}

TEST(JoystickManager, EveryFrameTheDirectionValueIsTheSticksDirection) {
    Steering s;
    JoystickManager& m = s.MakeManager(JoystickType::Fixed);
    m.Init();
    s.Frame();
    engine::Joystick& stick = *m.currentInstantiatedJoyStick.Get();
    engine::RectTransform& background = *stick.background.Get();
    const Vector2 centre = background.ScreenRect().center();
    engine::PointerEventData d;
    d.position = centre;
    stick.OnPointerDown(d);
    // The offset (60, -80) is 100 px long, which is half of the 200 px background and so a full
    // deflection. Dividing by 100 gives the expected (0.6, -0.8).
    d.position = centre + Vector2{60, -80};
    stick.OnDrag(d);
    // The drag only changes the stick; this frame lets the manager copy the direction into the
    // shared variable.
    s.Frame();
    EXPECT_NEAR(s.direction.Value().x, 0.6f, 1e-4f);
    EXPECT_NEAR(s.direction.Value().y, -0.8f, 1e-4f);
}

TEST(JoystickManager, CleanDestroysTheJoystickItMadeWhateverItsAxisFlags) {
    Steering s;
    JoystickManager& m = s.MakeManager(JoystickType::Fixed);
    m.Init();
    // A second reference is kept because Clean resets the manager's own, and the test still has to
    // see the object itself go away.
    engine::Ref<engine::Joystick> stick = m.currentInstantiatedJoyStick;
    ASSERT_EQ(stick->axisOptions, engine::AxisOptions::Both);
    m.Clean();
    EXPECT_FALSE(m.currentInstantiatedJoyStick.IsSet());
    s.Frame();
    EXPECT_FALSE(stick.Get());
    m.Init();
    EXPECT_TRUE(m.currentInstantiatedJoyStick.Get()) << "the next Init makes a fresh one";
}

TEST(JoystickManager, CleanLeavesAJoystickAssignedInTheScene) {
    Steering s;
    auto& own = s.world.CreateGameObject("SceneStick").AddComponent<engine::Joystick>();
    JoystickManager& m = s.MakeManager(JoystickType::Fixed);
    // This stick was assigned and not made by Init, so Clean must spare both the object and the
    // reference to it.
    m.currentInstantiatedJoyStick = &own;
    m.Clean();
    s.Frame();
    EXPECT_EQ(m.currentInstantiatedJoyStick.Get(), &own);
}

TEST(InputHandler, EachInitReplacesTheManagerAndLeavesOneJoystick) {
    engine::test::LogCapture log;
    Steering s;
    InputHandler& h = s.MakeHandler(InputType::Joystick);
    h.Init();
    // A frame follows each Init so that the objects given up by it are gone before anything is
    // counted.
    s.Frame();
    h.Init();
    s.Frame();
    EXPECT_EQ(s.Count((JoystickManager*)nullptr), 1u);
    EXPECT_EQ(s.Count((engine::Joystick*)nullptr), 1u) << "the old manager's joystick went with it";
    // The manager object is the handler's only child, which shows that the old one was removed and
    // not just forgotten.
    ASSERT_EQ(h.gameObject().childCount(), 1u);
    EXPECT_EQ(&h.gameObject().child(0), h.currentManager.Get());

    // Switching to touch has to take the joystick along with its manager, although no call here
    // addresses the stick.
    h.inputType = InputType::Touch;
    h.Init();
    s.Frame();
    EXPECT_EQ(s.Count((JoystickManager*)nullptr), 0u);
    EXPECT_EQ(s.Count((engine::Joystick*)nullptr), 0u);
    EXPECT_EQ(s.Count((InputManager*)nullptr), 1u);
    ASSERT_TRUE(h.currentManager.Get());
    EXPECT_NE(h.currentManager->GetComponent<InputManager>(), nullptr);
    EXPECT_TRUE(log.errors().empty());
}

TEST(InputHandler, AnUnknownInputTypeCleansTheOldManagerAndMakesNone) {
    engine::test::LogCapture log;
    Steering s;
    InputHandler& h = s.MakeHandler(InputType::Joystick);
    h.Init();
    s.Frame();
    // A value that selects neither manager. The old one is still cleaned first, so the handler
    // ends up with no child, and a single error is logged.
    h.inputType = static_cast<InputType>(7);
    h.Init();
    s.Frame();
    EXPECT_FALSE(h.currentManager.Get());
    EXPECT_EQ(h.gameObject().childCount(), 0u);
    EXPECT_EQ(s.Count((engine::Joystick*)nullptr), 0u);
    EXPECT_EQ(log.Count("out of range", engine::LogLevel::Error), 1);
}

TEST(JoystickHandler, MiniGameScalesTheCreatedScaleAndShowRestoresIt) {
    engine::World world;
    auto& go = world.CreateGameObject("Stick");
    go.transform().SetLocalScale({2, 2, 1});
    // The object stays inactive while the handler is added and configured, so it becomes active
    // with its scale and miniGameScale already in place.
    go.SetActive(false);
    auto& handler = go.AddComponent<JoystickHandler>();
    handler.miniGameScale = 0.5f;
    go.SetActive(true);
    handler.HandleMinigame();
    // Each component of the created scale (2, 2, 1) is multiplied by 0.5; Show then goes back to
    // the created scale rather than to 1.
    EXPECT_EQ(go.transform().localScale(), engine::Vector3(1, 1, 0.5f));
    handler.Show();
    EXPECT_EQ(go.transform().localScale(), engine::Vector3(2, 2, 1));
}

}  // namespace
}  // namespace Quorvel::Utility
