/*
 * Covers helpers that act on live scene objects: destroying children, cloning objects to the root,
 * finding UI under the pointer, mapping world points to a canvas and testing visibility. The UI
 * lookups and canvas mappings are given neither event system nor camera and find them on their
 * own, so a test has to create these first or it gets the empty result. Queued destruction and
 * pointer input take effect in World::Step, which therefore sits between an action and the check
 * of its outcome.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/AssetRegistry.h"
#include "engine/content/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/format/SceneObjectUtils.h"
#include "tests/support/TestLog.h"

namespace Quorvel::Utility {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Rotations go through float trigonometry, so poses are compared within a small tolerance and not
// exactly.
void ExpectNear(Vector3 got, Vector3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

// Notes the name of its object on destruction, which gives a test the order in which objects went.
// It keeps a reference to the caller's vector, so that vector must live until the last traced
// object is gone.
class DestroyTrace : public engine::Component {
public:
    DestroyTrace(std::vector<std::string>& traceLog) : trace(traceLog) {}

protected:
    void OnDestroy() override { trace.push_back(name()); }

private:
    std::vector<std::string>& trace;
};

TEST(SceneObjectUtils, DestroyChildrenDestroysEveryChildLastFirstAtTheEndOfTheFrame) {
    engine::World world;
    std::vector<std::string> trace;
    auto& parent = world.CreateGameObject("Parent");
    for (const char* name : {"A", "B", "C"}) world.CreateGameObject(name, &parent).AddComponent<DestroyTrace>(trace);

    // The call picks the children at once, from the last to the first, but only queues them: the
    // trace stays empty until the step and then reads C, B, A.
    SceneObjectUtils::DestroyChildren(parent.transform());
    EXPECT_TRUE(trace.empty());
    auto& fresh = world.CreateGameObject("Fresh", &parent);
    world.Step(0.016);

    EXPECT_EQ(trace, (std::vector<std::string>{"C", "B", "A"}));
    ASSERT_EQ(parent.childCount(), 1u);
    EXPECT_EQ(&parent.child(0), &fresh) << "a child made right after the call survives";
}

TEST(SceneObjectUtils, DestroyChildrenOfAChildlessParentDoesNothing) {
    engine::World world;
    auto& parent = world.CreateGameObject("Parent");
    SceneObjectUtils::DestroyChildren(parent.transform());
    world.Step(0.016);
    EXPECT_TRUE(parent.IsAlive());
    EXPECT_EQ(parent.childCount(), 0u);
}

TEST(SceneObjectUtils, InstantiateMakesARootCloneAtTheOriginalsWorldPose) {
    engine::World world;
    engine::RegisterPhysicsTypes();
    auto& holder = world.CreateGameObject("Holder");
    // The moved and turned holder makes the local and world poses differ. The crate's local (0, 2,
    // 3) turns to (3, 2, 0) and ends at (13, 2, 0) in the world, so a clone that kept the local
    // numbers as a root would be caught.
    holder.transform().SetPosition({10, 0, 0});
    holder.transform().SetEulerAngles({0, 90, 0});
    auto& original = world.CreateGameObject("Crate", &holder);
    original.transform().SetLocalPosition({0, 2, 3});
    world.CreateGameObject("Lid", &original);
    auto& box = original.AddComponent<engine::BoxCollider>();
    box.size = {2, 2, 2};

    GameObject* copy = SceneObjectUtils::Instantiate(original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), nullptr);
    ExpectNear(copy->transform().position(), original.transform().position());
    ExpectNear(copy->transform().eulerAngles(), original.transform().eulerAngles());
    ASSERT_EQ(copy->childCount(), 1u);
    EXPECT_EQ(copy->child(0).name(), "Lid");

    // Passing a component clones the whole object that carries it and returns the matching
    // component on the new root.
    engine::BoxCollider* boxCopy = SceneObjectUtils::Instantiate(box);
    ASSERT_NE(boxCopy, nullptr);
    EXPECT_NE(boxCopy, &box);
    EXPECT_EQ(boxCopy->gameObject().parent(), nullptr);
    EXPECT_EQ(boxCopy->size, box.size);
    ExpectNear(boxCopy->transform().position(), original.transform().position());
}

TEST(SceneObjectUtils, InstantiateOfATemplateIsARootAtTheTemplatesPose) {
    engine::test::LogCapture log;
    engine::World world;
    world.GetOrAddSystem<engine::AssetRegistry>();
    engine::Template crate("Crate.json", nlohmann::json::parse(R"({
        "name": "Crate", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
        "children": [{"name": "Lid"}]})"));
    GameObject* copy = SceneObjectUtils::Instantiate(crate);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), nullptr);
    ExpectNear(copy->transform().position(), {1, 2, 3});
    ExpectNear(copy->transform().eulerAngles(), {0, 90, 0});
    ASSERT_EQ(copy->childCount(), 1u);
    EXPECT_EQ(copy->child(0).name(), "Lid");
    // Catches a template that gets built in spite of a reported error.
    EXPECT_TRUE(log.errors().empty());
}

// A screen with a canvas and an event system, ready for images and a pointer. world has to stay
// the first member because the initializers of the other two create objects in it.
struct UiFixture {
    engine::World world;
    engine::Canvas& canvas = MakeCanvas();
    engine::EventSystem& events = world.CreateGameObject("EventSystem").AddComponent<engine::EventSystem>();

    engine::Canvas& MakeCanvas() {
        // Pointer positions in the tests are pixels of this screen, so (225, 400) is its centre.
        engine::Input::Of(world).SetScreenSize({450, 800});
        GameObject& go = world.CreateGameObject("Canvas");
        engine::RectTransform::Of(go);
        return go.AddComponent<engine::Canvas>();
    }
    GameObject& MakeImage(const std::string& name, int layer, Vector2 size) {
        GameObject& go = world.CreateGameObject(name, &canvas.gameObject());
        engine::RectTransform::Of(go).sizeDelta = size;
        go.AddComponent<engine::Image>();
        go.SetLayer(layer);
        return go;
    }
    // Push only hands the event over; the step processes it, so both must happen before a hit test
    // can see the new position.
    void PointerAt(Vector2 at) {
        engine::Input::Of(world).Push(engine::InputEvent::Down(at));
        world.Step(0.016);
    }
};

TEST(SceneObjectUtils, IsTappingAUIElementMatchesTheLayerOfTheMasksHighestBit) {
    struct Case {
        const char* name;
        Vector2 pointer;
        int32_t mask;
        bool over;
    };
    // Both images are centred on (225, 400). The panel spans 75 to 375 across and 150 to 650 up,
    // the button 175 to 275 and 350 to 450, so (225, 600) meets only the panel and (5, 5) meets
    // neither. The mask for layer 3 matches even under the button, so hits below the topmost one
    // count too.
    const Case cases[] = {
        {"over the button's layer", {225, 400}, 1 << 5, true},
        {"over the panel's layer below the button", {225, 400}, 1 << 3, true},
        {"highest bit decides", {225, 400}, (1 << 3) | (1 << 5), true},
        {"a layer nothing is on", {225, 400}, 1 << 4, false},
        {"empty mask", {225, 400}, 0, false},
        {"only the panel under the pointer", {225, 600}, 1 << 5, false},
        {"nothing under the pointer", {5, 5}, 1 << 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each row so that no image or pointer position carries over.
        UiFixture f;
        f.MakeImage("Panel", 3, {300, 500});
        f.MakeImage("Button", 5, {100, 100});
        f.PointerAt(c.pointer);
        EXPECT_EQ(SceneObjectUtils::IsTappingAUIElement(c.mask), c.over);
    }
}

TEST(SceneObjectUtils, WithoutAnEventSystemThereAreNoHits) {
    engine::World world;
    EXPECT_TRUE(SceneObjectUtils::GetEventSystemRaycastResults().empty());
    // A mask of -1 has its highest bit at 31, yet there is no hit to compare it with, so the
    // answer is false.
    EXPECT_FALSE(SceneObjectUtils::IsTappingAUIElement(-1));
    EXPECT_FALSE(SceneObjectUtils::IsPointerOverUIElement({}, 1));
}

// The tag is what lets the canvas helpers find this camera without being handed it. It starts at
// the origin, and a test that needs another view moves it.
engine::Camera& MakeMainCamera(engine::World& world, bool orthographic) {
    GameObject& go = world.CreateGameObject("Main Camera");
    go.SetTag(std::string(engine::Camera::MainCameraTag));
    auto& camera = go.AddComponent<engine::Camera>();
    camera.orthographic = orthographic;
    return camera;
}

TEST(SceneObjectUtils, GetRectPositionFromWorldCentresTheViewportOnTheCanvasRect) {
    engine::World world;
    engine::Camera& camera = MakeMainCamera(world, true);
    // Orthographic, half height 5, looking along +z from the origin.
    float halfWidth = camera.orthographicSize * camera.aspect();
    GameObject& canvasObject = world.CreateGameObject("Canvas");
    engine::RectTransform& canvasRect = engine::RectTransform::Of(canvasObject);
    canvasRect.sizeDelta = {400, 800};

    struct Case {
        Vector3 world;
        Vector2 onCanvas;
    };
    // The half height 5 maps to half of the rect's 800, so y = 2.5 gives 2.5 / 5 * 400 = 200. Half
    // of halfWidth to the left gives -100. Depth has no effect in an orthographic view, which is
    // why the last row can use z = 3.
    const Case cases[] = {
        {{0, 0, 10}, {0, 0}},
        {{0, 2.5f, 10}, {0, 200}},
        {{halfWidth, -5, 10}, {200, -400}},
        {{-halfWidth / 2, 5, 3}, {-100, 400}},
    };
    GameObject& target = world.CreateGameObject("Target");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world);
        target.transform().SetPosition(c.world);
        Vector2 got = SceneObjectUtils::GetRectPositionFromWorld(canvasRect, target);
        EXPECT_NEAR(got.x, c.onCanvas.x, 1e-2f);
        EXPECT_NEAR(got.y, c.onCanvas.y, 1e-2f);
    }
}

TEST(SceneObjectUtils, GetRectPositionFromWorld1BringsPointsBehindOntoThePlaneInFront) {
    engine::World world;
    engine::Camera& camera = MakeMainCamera(world, false);
    camera.transform().SetPosition({0, 0, -10});
    GameObject& canvasObject = world.CreateGameObject("Canvas");
    GameObject& target = world.CreateGameObject("Target");

    target.transform().SetPosition({2, 1, 5});
    // For a point in front, the expected result is the plain screen point in pixels, not an offset
    // from the centre of the rect as with GetRectPositionFromWorld.
    Vector3 direct = camera.WorldToScreenPoint({2, 1, 5});
    Vector2 got = SceneObjectUtils::GetRectPositionFromWorld1(engine::RectTransform::Of(canvasObject), target);
    EXPECT_NEAR(got.x, direct.x, 1e-3f);
    EXPECT_NEAR(got.y, direct.y, 1e-3f);

    // Behind the camera: moved along forward onto z = -9, one unit in front of it.
    target.transform().SetPosition({2, 1, -30});
    // The camera is at z = -10 and the target 20 units behind it, so reaching the plane takes 21
    // units along forward, while x = 2 and y = 1 stay as they are.
    Vector3 onPlane = camera.WorldToScreenPoint({2, 1, -9});
    got = SceneObjectUtils::GetRectPositionFromWorld1(engine::RectTransform::Of(canvasObject), target);
    EXPECT_NEAR(got.x, onPlane.x, 1e-2f);
    EXPECT_NEAR(got.y, onPlane.y, 1e-2f);
    // 225 serves as the horizontal middle. Projecting the point from behind unchanged would divide
    // by a negative depth and flip x = 2 to the left half.
    EXPECT_GT(got.x, 225.0f) << "the point stays on its own side instead of mirroring through the eye";
}

TEST(SceneObjectUtils, WithoutAMainCameraCanvasPositionsAreZeroAndWarn) {
    engine::test::LogCapture log;
    engine::World world;
    GameObject& canvasObject = world.CreateGameObject("Canvas");
    GameObject& target = world.CreateGameObject("Target");
    EXPECT_EQ(SceneObjectUtils::GetRectPositionFromWorld(engine::RectTransform::Of(canvasObject), target), Vector2());
    EXPECT_EQ(SceneObjectUtils::GetRectPositionFromWorld1(engine::RectTransform::Of(canvasObject), target), Vector2());
    // Each of the two calls warns for itself; the second is not suppressed as a repeat.
    EXPECT_EQ(log.Count("no main camera", engine::LogLevel::Warning), 2);
}

TEST(SceneObjectUtils, IsVisibleTestsTheCollidersBoundsAgainstTheView) {
    engine::World world;
    engine::Camera& camera = MakeMainCamera(world, false);
    GameObject& target = world.CreateGameObject("Buoy");
    auto& box = target.AddComponent<engine::BoxCollider>();
    box.size = {2, 2, 2};

    struct Case {
        const char* name;
        Vector3 position;
        bool visible;
    };
    // The box reaches one unit each way from its position. At z = 1010 its near face is at 1009,
    // still past the far plane, and at x = -4 it spans -5 to -3 and so crosses the left edge.
    const Case cases[] = {
        {"straight ahead", {0, 0, 10}, true},
        {"behind the camera", {0, 0, -10}, false},
        {"far to the right", {100, 0, 10}, false},
        {"beyond the far plane", {0, 0, 1010}, false},
        // The left edge is at x = -3.25 here: the centre is outside, the box pokes in.
        {"bounds across the edge", {-4, 0, 10}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No step follows the move, so the collider's bounds must already reflect the new position
        // when the view is tested.
        target.transform().SetPosition(c.position);
        EXPECT_EQ(SceneObjectUtils::IsVisible(target, camera), c.visible);
    }
}

TEST(SceneObjectUtils, IsVisibleWithoutAColliderIsFalseWithAWarning) {
    engine::test::LogCapture log;
    engine::World world;
    engine::Camera& camera = MakeMainCamera(world, false);
    GameObject& target = world.CreateGameObject("Bare");
    // Straight ahead, where the box in the previous test is visible, so the false result comes
    // from the absent collider and not from the position.
    target.transform().SetPosition({0, 0, 10});
    EXPECT_FALSE(SceneObjectUtils::IsVisible(target, camera));
    EXPECT_TRUE(log.Contains("'Bare' has no collider", engine::LogLevel::Warning));
}

}  // namespace
}  // namespace Quorvel::Utility
