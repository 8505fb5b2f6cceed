/*
 * Checks the camera's projection against points worked out by hand: world to screen and back,
 * rays, frustum tests, view matrix and the choice of main camera. Each test poses a camera in the
 * fixture's world, sets its lens fields and then queries it. The results depend on the screen size
 * held by that world's Input, or on the target texture when one is set. Screen points carry pixels
 * in x and y and the distance ahead of the camera in z.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {

// Compares one component at a time, so a failure names the axis that is off. The tolerance covers
// rounding in the projection and its inverse.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class CameraTest : public ::testing::Test {
protected:
    // Tags and poses the object before the component is added. The reference is good only until
    // the object is destroyed in w.
    Camera& MakeCamera(Vector3 position, Quaternion rotation = Quaternion::identity(), const char* tag = "MainCamera") {
        GameObject& go = w.CreateGameObject("Camera");
        go.SetTag(tag);
        go.transform().SetPositionAndRotation(position, rotation);
        return go.AddComponent<Camera>();
    }
    World w;
};

TEST_F(CameraTest, WorldToScreenAndBackWithYUpFromTheBottomLeft) {
    Input::Of(w).SetScreenSize({450, 800});
    Camera& cam = MakeCamera({0, 0, -10});
    cam.fieldOfView = 90;
    // At 90 degrees, the top edge 10 units ahead is 10 units up; the aspect makes the side edge 5.625.
    struct Case {
        const char* name;
        Vector3 world;
        Vector3 screen;
    };
    // The screen z is measured from the camera, not from the world origin: seen from z = -10, the
    // last point at z = 10 is 20 ahead. The half width there is 20 * 450 / 800 = 11.25, so x =
    // 11.25 lands on pixel 450.
    const Case cases[] = {
        {"centre", {0, 0, 0}, {225, 400, 10}},
        {"top edge", {0, 10, 0}, {225, 800, 10}},
        {"bottom left", {-5.625f, -10, 0}, {0, 0, 10}},
        {"right edge, further", {11.25f, 0, 10}, {450, 400, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(cam.WorldToScreenPoint(c.world), c.screen);
        ExpectNear(cam.ScreenToWorldPoint(c.screen), c.world);
        Vector3 vp = cam.WorldToViewportPoint(c.world);
        ExpectNear(cam.ViewportToScreenPoint(vp), c.screen);
    }
}

TEST_F(CameraTest, OrthographicScreenPointsAreIndependentOfDistance) {
    Input::Of(w).SetScreenSize({400, 800});
    Camera& cam = MakeCamera({0, 0, -10});
    cam.orthographic = true;
    // Half the visible height: 8 units fill 800 pixels, so a unit is 100 pixels and the 400 pixel
    // width shows x from -2 to 2.
    cam.orthographicSize = 4;
    ExpectNear(cam.WorldToScreenPoint({0, 4, 0}), {200, 800, 10});
    ExpectNear(cam.WorldToScreenPoint({-2, -4, 90}), {0, 0, 100});
    // Pixel 400 is the right edge across (x = 2) and the middle upwards (y = 0); 5 ahead of z =
    // -10 is z = -5.
    ExpectNear(cam.ScreenToWorldPoint({400, 400, 5}), {2, 0, -5});
    Ray ray = cam.ScreenPointToRay({400, 0, 0});
    ExpectNear(ray.direction, {0, 0, 1});
    // The ray starts on the near plane beneath its pixel, not at the camera's position; parallel
    // rays have no common origin.
    ExpectNear(ray.origin, {2, -4, -10 + cam.nearClipPlane});
}

TEST_F(CameraTest, ScreenPointToRayPassesThroughTheWorldPointSeenThere) {
    // A camera over the sea looking down at 45 degrees, as the game's follow camera does.
    Camera& cam = MakeCamera({3, 20, -20}, Quaternion::Euler(45, 0, 0));
    Vector3 target{7, 0, 4};
    // No screen size is set here: going to the screen and back through the same size cancels it
    // out.
    Vector3 screen = cam.WorldToScreenPoint(target);
    Ray ray = cam.ScreenPointToRay(screen);
    Plane sea(Vector3::up(), Vector3::zero());
    float enter = 0;
    // Must hold before going on, since enter is the distance along the ray used below.
    ASSERT_TRUE(sea.Raycast(ray, enter));
    ExpectNear(ray.GetPoint(enter), target);
}

TEST_F(CameraTest, FrustumHoldsBoxesOnItsEdgesAndDropsThoseJustOutside) {
    Camera& cam = MakeCamera({0, 0, 0});
    cam.fieldOfView = 90;
    Input::Of(w).SetScreenSize({500, 500});
    cam.nearClipPlane = 1;
    cam.farClipPlane = 100;
    // At 90 degrees and aspect 1 the side planes pass through (d, 0, d): a unit box centred
    // at z = 10 touches the right plane from inside when its centre is at x = 11.
    struct Case {
        const char* name;
        Bounds box;
        bool visible;
    };
    // Each pair sits just either side of a plane. At x = 10.95 the box's left edge, 10.45, is
    // inside the plane at its far face z = 10.5; at x = 11.05 it is 10.55 and outside. Likewise
    // 0.6 + 0.5 reaches past the near plane at 1, and 0.4 + 0.5 does not.
    const Case cases[] = {
        {"ahead", Bounds({0, 0, 50}, Vector3::one()), true},
        {"a corner inside the right plane", Bounds({10.95f, 0, 10}, Vector3::one()), true},
        {"just right of it", Bounds({11.05f, 0, 10}, Vector3::one()), false},
        {"a corner inside the top plane", Bounds({0, 10.95f, 10}, Vector3::one()), true},
        {"just below the bottom plane", Bounds({0, -11.05f, 10}, Vector3::one()), false},
        {"straddling the near plane", Bounds({0, 0, 0.6f}, Vector3::one()), true},
        {"wholly before the near plane", Bounds({0, 0, 0.4f}, Vector3::one()), false},
        {"reaching the far plane", Bounds({0, 0, 100.45f}, Vector3::one()), true},
        {"beyond the far plane", Bounds({0, 0, 100.6f}, Vector3::one()), false},
        {"behind", Bounds({0, 0, -5}, Vector3::one()), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cam.IsVisible(c.box), c.visible);
    }
    // A point exactly on the near plane counts as inside.
    EXPECT_TRUE(cam.frustum().Contains({0, 0, 1}));
    EXPECT_FALSE(cam.frustum().Contains({0, 0, 0.99f}));
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    // Created first but not tagged, so a search that ignored the tag would return this one.
    Camera& other = MakeCamera({}, {}, "Untagged");
    Camera& first = MakeCamera({});
    Camera& second = MakeCamera({});
    EXPECT_EQ(Camera::main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    w.DestroyImmediate(second.gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
    // The list of cameras ignores tags but leaves out the disabled and the destroyed ones.
    EXPECT_EQ(RenderSystem::Of(w).cameras(), std::vector<Camera*>{&other});
}

TEST_F(CameraTest, RenderTextureTargetSetsThePixelSize) {
    RenderTexture target(1024, 512);
    Camera& cam = MakeCamera({});
    cam.targetTexture = Ref<RenderTexture>(target);
    // The rect is in fractions of the target: x = 0.5 * 1024 = 512 and width 512, which against a
    // height of 512 gives aspect 1.
    cam.rect = {0.5f, 0, 0.5f, 1};
    EXPECT_EQ(cam.pixelRect(), (Rect{512, 0, 512, 512}));
    EXPECT_FLOAT_EQ(cam.aspect(), 1.0f);
    // Screen points include the rect's offset: the centre is 512 + 256 = 768 across.
    ExpectNear(cam.WorldToScreenPoint({0, 0, 5}), {768, 256, 5});
}

TEST_F(CameraTest, ViewMatrixMatchesLookAt) {
    Vector3 eye{5, 8, -3};
    // LookRotation takes a direction, hence target minus eye, while LookAt takes the target point
    // itself.
    Camera& cam = MakeCamera(eye, Quaternion::LookRotation(Vector3{0, 0, 0} - eye));
    Matrix4x4 a = cam.worldToCameraMatrix(), b = Matrix4x4::LookAt(eye, {0, 0, 0});
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[static_cast<size_t>(i)], b.m[static_cast<size_t>(i)], 1e-4f);
}

}  // namespace
}  // namespace engine
