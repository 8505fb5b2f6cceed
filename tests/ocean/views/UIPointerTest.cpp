/*
 * Places a pointer arrow for targets at known world positions and checks where it lands on the
 * screen, how it is turned and when it is hidden. Each test builds its own rig, hands the pointer
 * a target through the tutorial start call and then steps the world once, because the checks read
 * the state that a step leaves behind. Expected positions are in screen pixels, while targets are
 * in world units.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ocean/views/UIPointer.h"

namespace ocean {
namespace {

/// A 450 x 800 screen seen by an orthographic camera at 80 pixels per world unit, centred on
/// the origin, and a 40 x 60 arrow on a screen-space canvas.
struct PointerRig {
    PointerRig() {
        engine::GameObject& cameraObject = world.CreateGameObject("Camera");
        cameraObject.SetTag(std::string(engine::Camera::MainCameraTag));
        cameraObject.transform().SetPosition({0, 0, -10});
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        camera.orthographic = true;
        // This is half the visible height, so 800 pixels cover 10 units. That gives the 80 pixels
        // per unit on which the expected positions rest.
        camera.orthographicSize = 5.0f;

        engine::GameObject& canvas = world.CreateGameObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& arrowObject = world.CreateGameObject("Arrow", &canvas);
        engine::RectTransform::Of(arrowObject).sizeDelta = {40.0f, 60.0f};
        arrow = &arrowObject.AddComponent<engine::Image>();
        // As a child of the arrow the icon would turn with it, so the upright check holds only if
        // the pointer turns the icon back.
        iconParent = &world.CreateGameObject("Icon", &arrowObject).transform();

        target = &world.CreateGameObject("Target");
        pointer = &world.CreateGameObject("Pointer", &canvas).AddComponent<UIPointer>();
        pointer->_UIImage = arrow;
        pointer->_pointerPivot = &arrowObject.transform();
        pointer->iconParent = iconParent;
        pointer->_followOffset = {5.0f, 7.0f};
    }

    engine::World world;
    engine::Image* arrow = nullptr;
    engine::Transform* iconParent = nullptr;
    engine::GameObject* target = nullptr;
    UIPointer* pointer = nullptr;
};

// Each target sits one unit off an axis, which is 80 pixels from the centre. For (100, 1, 0) the
// height is 400 + 80 = 480, x stops at 450 - 20 = 430, and the offset moves the arrow to (435,
// 487).
TEST(UIPointer, AnOffScreenTargetHoldsTheArrowAtEachEdge) {
    struct Case {
        const char* name;
        engine::Vector3 target;
        engine::Vector2 arrow;
        float angle;
    };
    // Half the arrow is 20 x 30; the offset pushes away from the centre (225, 400).
    const std::vector<Case> cases = {
        {"left", {-100, 1, 0}, {20 - 5, 480 + 7}, 180.0f},
        {"right", {100, 1, 0}, {430 + 5, 480 + 7}, 0.0f},
        {"top", {1, 100, 0}, {305 + 5, 770 + 7}, 90.0f},
        {"bottom", {1, -100, 0}, {305 + 5, 30 - 7}, 270.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointerRig r;
        r.world.Step(0.02);
        EXPECT_FALSE(r.pointer->isArrowShown()) << "hidden until a target is given";
        r.target->transform().SetPosition(c.target);
        r.pointer->OnSellTutorialStart(r.target);
        r.world.Step(0.02);
        ASSERT_TRUE(r.pointer->isArrowShown());
        const engine::Vector3 at = r.arrow->transform().position();
        EXPECT_NEAR(at.x, c.arrow.x, 1e-3f);
        EXPECT_NEAR(at.y, c.arrow.y, 1e-3f);
        EXPECT_NEAR(at.z, 0.0f, 1e-6f);
        // The one-unit shift tilts the true direction by about 0.57 degrees, hence the tolerance
        // of one degree. DeltaAngle also treats 359.5 and 0 as close.
        EXPECT_NEAR(engine::Mathf::DeltaAngle(r.arrow->transform().eulerAngles().z, c.angle), 0.0f, 1.0f);
        EXPECT_NEAR(r.iconParent->eulerAngles().z, 0.0f, 1e-3f) << "the icon stays upright";
    }
}

TEST(UIPointer, HidesWhileTheTargetIsInViewWhenAskedAndWhenTheTutorialEnds) {
    PointerRig r;
    r.target->AddComponent<engine::BoxCollider>();
    r.pointer->SetHideInsideTheScreen(true);
    r.pointer->OnSellTutorialStart(r.target);
    r.world.Step(0.02);
    EXPECT_FALSE(r.pointer->isArrowShown());
    // Half the screen is 225 / 80, about 2.8 units wide, so x = 100 is far out of view.
    r.target->transform().SetPosition({100, 0, 0});
    r.world.Step(0.02);
    EXPECT_TRUE(r.pointer->isArrowShown());
    r.pointer->OnSellTutorialEnd();
    r.world.Step(0.02);
    EXPECT_FALSE(r.pointer->isArrowShown());
}

}  // namespace
}  // namespace ocean
