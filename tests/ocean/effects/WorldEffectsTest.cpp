/*
 * Checks the visual effects by stepping a world and reading back what they wrote to materials,
 * images, animators and particle systems. The timed effects are sampled part way and at their
 * ends, because a wrong period or a tween left running shows only there. The resource trail is
 * followed from a building through an event channel to a fake UI effect, and the last test looks
 * the component types up by name in the global registry.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/events/EventChannel.h"
#include "engine/events/SharedVariable.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "ocean/effects/EffectsTypeRegistration.h"
#include "ocean/effects/LiquidAnimation.h"
#include "ocean/effects/PowerUpFXManager.h"
#include "ocean/effects/ResistanceTime.h"
#include "ocean/effects/TrailBuildingFXManager.h"
#include "ocean/effects/TrailFXWorldManager.h"
#include "tests/support/TestLog.h"

namespace ocean {
namespace {

using engine::Color;

// Compares per channel with a tolerance of 0.02, since a colour reached by stepping need not land
// exactly on its end value. Each failure prints the whole colour.
void ExpectNear(Color got, Color want) {
    EXPECT_NEAR(got.r, want.r, 0.02f) << got;
    EXPECT_NEAR(got.g, want.g, 0.02f) << got;
    EXPECT_NEAR(got.b, want.b, 0.02f) << got;
    EXPECT_NEAR(got.a, want.a, 0.02f) << got;
}

TEST(LiquidAnimation, PulsesBackAndForthAndRestsWhileTheLiquidIsLow) {
    engine::World world;
    engine::Material liquid("Liquid");
    auto& object = world.CreateGameObject("Tank");
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    // The liquid sits in slot 1 behind an empty slot, so the test fails if materialIndex is
    // ignored.
    renderer.SetSharedMaterials({nullptr, &liquid});
    auto& pulse = object.AddComponent<LiquidAnimation>();
    pulse.meshRenderer = &renderer;
    pulse.materialIndex = 1;
    pulse.start = 0;
    pulse.endValue = 10;
    pulse.speed = 1.0f;

    world.Step(0.01);
    // The component must write to the renderer's own instance of the material. Writing to the
    // shared asset would change every object that uses it, which the last check of this test rules
    // out.
    ASSERT_EQ(pulse.liquidMaterial.Get(), renderer.GetMaterial(1));
    engine::Material& m = *pulse.liquidMaterial;
    m.SetFloat(LiquidAnimation::LiquidLevel, 0.05f);
    world.RunFor(0.5, 0.01);
    EXPECT_EQ(m.GetInt(LiquidAnimation::PulseProperty), 0) << "low liquid holds the pulse at 0";

    m.SetFloat(LiquidAnimation::LiquidLevel, 0.5f);
    // A single step already shows a value well off 0, which fits a pulse whose clock kept running
    // while the level was low. With 1 s each way, about 0.52 s in it is half way up, at 1.02 s it
    // reads 10, at 1.52 s it is half way down and at 2.02 s it is back at 0.
    world.Step(0.01);
    const int rising = m.GetInt(LiquidAnimation::PulseProperty);
    EXPECT_GT(rising, 0);
    EXPECT_LT(rising, 10);
    world.RunFor(0.5, 0.01);
    EXPECT_EQ(m.GetInt(LiquidAnimation::PulseProperty), 10);
    world.RunFor(0.5, 0.01);
    const int falling = m.GetInt(LiquidAnimation::PulseProperty);
    EXPECT_GT(falling, 0) << "and back";
    EXPECT_LT(falling, 10);
    world.RunFor(0.5, 0.01);
    EXPECT_EQ(m.GetInt(LiquidAnimation::PulseProperty), 0);
    EXPECT_EQ(liquid.GetInt(LiquidAnimation::PulseProperty), 0) << "the shared material is untouched";
}

TEST(PowerUpFXManager, ShowsAndPlaysOnlyTheLevelAsked) {
    engine::test::LogCapture log;
    engine::World world;
    auto& manager = world.CreateGameObject("PowerUps").AddComponent<PowerUpFXManager>();
    std::vector<engine::ParticleSystem*> systems;
    for (int i = 0; i < 3; ++i) {
        auto& fx = world.CreateGameObject("Level", &manager.gameObject()).AddComponent<engine::ParticleSystem>();
        // With playOnAwake off, a system that is found playing can only have been started by
        // PlayPowerUp.
        fx.playOnAwake = false;
        systems.push_back(&fx);
        manager.listOfPowerUpsLevels.emplace_back(&fx);
    }
    manager.PlayPowerUp(1);
    EXPECT_FALSE(systems[0]->gameObject().activeSelf());
    EXPECT_TRUE(systems[1]->gameObject().activeSelf());
    EXPECT_TRUE(systems[1]->isPlaying());
    EXPECT_FALSE(systems[2]->gameObject().activeSelf());

    // Only indices 0 to 2 exist. A level outside the list still hides the one shown before, and
    // logs one warning instead of indexing past the end.
    manager.PlayPowerUp(7);
    for (auto* fx : systems) EXPECT_FALSE(fx->gameObject().activeSelf());
    EXPECT_EQ(log.Count("no particles for power-up level 7", engine::LogLevel::Warning), 1);
}

class ResistanceTimeTest : public ::testing::Test {
protected:
    ResistanceTimeTest() : area("Area") {
        controller.parameters.push_back({"Shake", engine::AnimatorParameterType::Bool, 0.0f});
        maxTime.SetValue(2.0f);
        // The scope covers both the creation of the component and the assignment of its fields.
        // The first test relies on this: it expects areaMaterial to have been taken from
        // areaRenderer before any step has run.
        engine::World::ConstructionScope scope(world);
        auto& object = world.CreateGameObject("Resistance");
        image = &world.CreateGameObject("Fill", &object).AddComponent<engine::Image>();
        animator = &world.CreateGameObject("Icon", &object).AddComponent<engine::Animator>();
        renderer = &world.CreateGameObject("AreaMesh", &object).AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(&area);
        resistance = &object.AddComponent<ResistanceTime>();
        resistance->maxResistanceTime = &maxTime;
        resistance->fillImage = image;
        resistance->iconAnimator = animator;
        resistance->areaRenderer = renderer;
    }

    // The controller is attached after the constructor's scope has closed; it declares the Shake
    // parameter that the first test reads.
    void SetUp() override { animator->SetController(&controller); }

    // Reads the material instance held by the component, not the shared area asset.
    float Red() const { return resistance->areaMaterial->GetFloat(ResistanceTime::RedActivation); }

    engine::World world;
    engine::Material area;
    engine::AnimatorController controller;
    engine::SharedVariable<float> maxTime;
    engine::Image* image = nullptr;
    engine::Animator* animator = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    ResistanceTime* resistance = nullptr;
};

// Two timings run side by side: the bar fades from white to red once over maxTime, here 2 s, while
// the area's value rises for 1 s and falls for 1 s. Red stays at 1 throughout the fade, so
// progress is read from green, which drops from 1 to 0.
TEST_F(ResistanceTimeTest, TheBarReddensOverTheTimeAllowedWhileTheAreaPulses) {
    EXPECT_EQ(resistance->areaMaterial.Get(), renderer->material()) << "taken when created";
    resistance->StartResistanceTime();
    EXPECT_TRUE(animator->GetBool("Shake"));
    world.RunFor(1.0, 0.01);
    EXPECT_FLOAT_EQ(image->color.r, 1.0f);
    EXPECT_GT(image->color.g, 0.05f) << "reddening over the 2 s allowed";
    EXPECT_LT(image->color.g, 0.95f);
    EXPECT_NEAR(Red(), 1.0f, 0.02f) << "the pulse is up after 1 s";
    world.RunFor(0.5, 0.01);
    EXPECT_GT(Red(), 0.05f);
    EXPECT_LT(Red(), 0.95f);
    world.RunFor(0.5, 0.01);
    EXPECT_NEAR(Red(), 0.0f, 0.02f) << "and down after 2 s";
    world.RunFor(0.1, 0.01);
    ExpectNear(image->color, Color::red());

    resistance->StopResistanceTime();
    EXPECT_EQ(image->color, Color::white());
    EXPECT_FALSE(animator->GetBool("Shake"));
    EXPECT_FLOAT_EQ(Red(), 0.0f);
    // Another second of frames shows that neither the pulse nor the tween writes again after the
    // stop.
    world.RunFor(1.0, 0.01);
    EXPECT_FLOAT_EQ(Red(), 0.0f);
    EXPECT_EQ(image->color, Color::white());
}

TEST_F(ResistanceTimeTest, StoppingEarlyKillsTheColourTween) {
    resistance->StartResistanceTime();
    world.RunFor(0.5, 0.01);
    resistance->StopResistanceTime();
    // Stopped at 0.5 s of 2 s, then run to 2.5 s: a tween still alive would have finished by now
    // and left the image red.
    world.RunFor(2.0, 0.01);
    EXPECT_EQ(image->color, Color::white());
}

// Stands in for the UI effect and records each type in call order. Being a component, it also has
// a transform, whose position the test reads afterwards.
class FakeTrailFX : public engine::Component, public IResourceTrailFX {
public:
    std::vector<ResourceType> played;
    void PlayFX(ResourceType type) override { played.push_back(type); }
};

TEST(ResourceTrails, ABuildingsTrailStartsAtItsScreenPointWithItsResource) {
    engine::World world;
    auto& cameraObject = world.CreateGameObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0, 20, -20});
    cameraObject.transform().SetEulerAngles({45, 0, 0});
    const auto& camera = cameraObject.AddComponent<engine::Camera>();

    // The channel carries only the building, not the resource. The type therefore has to be stored
    // in the source's resourceType before the raise, so that it can be found from the building on
    // the other side.
    engine::EventChannel<engine::Ref<engine::GameObject>> request;
    request.replayBufferSize = 0;
    auto& ui = world.CreateGameObject("UITrail").AddComponent<FakeTrailFX>();
    auto& trails = world.CreateGameObject("Trails").AddComponent<TrailFXWorldManager>();
    trails.trailFXManager = &ui;
    auto subscription = engine::Subscribe(
        request, &trails, [&](const engine::Ref<engine::GameObject>& building) { trails.ShowTrail(building); });

    auto& building = world.CreateGameObject("GasRefinery");
    building.transform().SetPosition({3, 0, 4});
    auto& source = building.AddComponent<TrailBuildingFXManager>();
    source.requestShowTrail = &request;
    // Everything happens within this call: the source raises the request, the subscription passes
    // the building to the world manager, and that moves the UI effect to the screen point and
    // plays it. No step is needed.
    source.ShowTrail(ResourceType::Gas);

    EXPECT_EQ(source.resourceType, ResourceType::Gas);
    ASSERT_EQ(ui.played.size(), 1u);
    EXPECT_EQ(ui.played[0], ResourceType::Gas);
    const engine::Vector3 expected = camera.WorldToScreenPoint({3, 0, 4});
    EXPECT_EQ(ui.transform().position(), expected);
}

TEST(EffectsTypes, EveryComponentRegistersByItsName) {
    RegisterEffectsTypes();
    // The second call checks that registering again does no harm.
    RegisterEffectsTypes();
    for (const char* name :
         {"ocean.RadarHelper", "ocean.OilTracerRadarHelper", "ocean.PlatformRadar", "ocean.PortRadarHelper",
          "ocean.PlayerShipRadarHelper", "ocean.RadarFollow", "ocean.RadarManager", "ocean.HoseSplineGrower",
          "ocean.SplineTrailFollower", "ocean.FloatingDuck", "ocean.LiquidAnimation", "ocean.PowerUpFXManager",
          "ocean.TrailBuildingFXManager", "ocean.TrailFXWorldManager", "ocean.ResistanceTime"}) {
        SCOPED_TRACE(name);
        const engine::TypeInfo* info = engine::TypeRegistry::Global().Find(name);
        // A missing name ends the test here, before info is dereferenced; the trace tells which
        // name it was.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->kind, engine::TypeKind::Component);
        EXPECT_TRUE(info->create);
    }
}

}  // namespace
}  // namespace ocean
