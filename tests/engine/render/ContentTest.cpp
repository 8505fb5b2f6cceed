/*
 * Loads a fixture folder of scenes and assets and checks that the authored values arrive in live
 * components and assets. Types are registered first, then the content is loaded, then the scene;
 * the later checks read the resulting world and its AssetRegistry, stepping time where a component
 * must react.
 */
#include <gtest/gtest.h>

#include "engine/content/AssetRegistry.h"
#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "tests/support/TestLog.h"

namespace engine {
namespace {

// Authored data reaches every render type through its field list.
TEST(RenderContent, SceneAndAssetsLoadFromJson) {
    test::LogCapture log;
    RegisterContentTypes();
    RegisterRenderTypes();
    World w;
    ContentReport report;
    // The path is built from the source directory, so the test does not depend on where it is run.
    LoadContent(w, std::string(OFFSHORE_SOURCE_DIR) + "/tests/engine/render/fixtures/content", report);
    ASSERT_TRUE(w.LoadSceneNow("Sea"));
    // The one faulty asset is the mesh whose triangles point past its vertex.
    EXPECT_EQ(log.Count("Mesh 'Broken'", LogLevel::Error), 1);
    AssetRegistry& assets = *w.GetSystem<AssetRegistry>();

    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 50.0f);
    EXPECT_EQ(cam->rect, (Rect{0, 0, 1, 0.5f}));
    EXPECT_TRUE(cam->DrawsLayer(2));
    EXPECT_FALSE(cam->DrawsLayer(1));
    EXPECT_EQ(cam->backgroundColor, Color::black());

    auto* boat = w.Find("Boat")->GetComponent<MeshRenderer>();
    ASSERT_NE(boat, nullptr);
    EXPECT_EQ(boat->primitive, PrimitiveType::Cube);
    ASSERT_NE(boat->sharedMaterial(), nullptr);
    EXPECT_EQ(boat->sharedMaterial()->shaderName(), "Lit");
    // 128 / 255 is the float for a colour channel stored as the byte 128.
    EXPECT_EQ(boat->sharedMaterial()->color(), Color(1, 128.0f / 255.0f, 0, 1));
    // material() gives the renderer its own instance, which must still carry the properties of the
    // shared one.
    EXPECT_FLOAT_EQ(boat->material()->GetFloat("_Pump_intensity"), 0.5f);

    auto* animator = w.Find("Boat")->GetComponent<Animator>();
    EXPECT_EQ(animator->currentStateName(), "Idle");
    // The trigger is only acted on by the next step; two more steps of 0.25 s then bring the state
    // back to Idle.
    animator->SetTrigger("Open");
    w.Step(0.25);
    EXPECT_EQ(animator->currentStateName(), "Open");
    w.RunFor(0.5, 0.25);
    EXPECT_EQ(animator->currentStateName(), "Idle");

    auto* splash = w.Find("Splash")->GetComponent<ParticleSystem>();
    EXPECT_FALSE(splash->isPlaying());
    splash->Play();
    // The particles appear during a step, not in Play() itself.
    w.Step(0.1);
    EXPECT_EQ(splash->particleCount(), 12);
    EXPECT_EQ(splash->shape.shapeType, ParticleSystemShapeType::Sphere);

    auto* rope = w.Find("Rope")->GetComponent<LineRenderer>();
    EXPECT_EQ(rope->positionCount(), 2);
    EXPECT_FLOAT_EQ(rope->startWidth, 0.2f);

    EXPECT_EQ(RenderSystem::Of(w).renderers().size(), 3u);
    ASSERT_NE(assets.Find<RenderTexture>("Mask"), nullptr);
    EXPECT_EQ(assets.Find<RenderTexture>("Mask")->width, 1024);
    EXPECT_EQ(assets.Find<Mesh>("Triangle")->vertexCount(), 3);
    // A mesh with refused triangles is still registered under its name, but holds no vertices.
    EXPECT_EQ(assets.Find<Mesh>("Broken")->vertexCount(), 0);
    // Out-of-range render scales are brought into range.
    EXPECT_FLOAT_EQ(assets.Find<QualitySettings>("Quality")->renderScale, 2.0f);
    EXPECT_EQ(assets.Find<QualitySettings>("Quality")->targetFrameRate, 60);
}

}  // namespace
}  // namespace engine
