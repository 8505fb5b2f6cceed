/*
 * Loads animation content from disk and plays it through a scene, from the authored data to the
 * final state of a panel. Types are registered first, then the content and the scene are loaded,
 * and the sequence is played in steps of 0.05 s. The checks read the same panel at growing times,
 * so each RunFor continues from the one before.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Content.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RegisterUiTypes.h"
#include "framework/animation/AnimationTypeRegistration.h"
#include "framework/animation/QV_BoundEvent.h"
#include "framework/animation/QV_Sequence.h"
#include "framework/animation/QV_UtilityAnimations.h"
#include "tests/support/TestLog.h"

namespace Quorvel::Utility {
namespace {

/// Holds an authored bound event, as a scene component would.
class Caller final : public engine::Component {
public:
    QV_BoundEvent onFire;
    void Fire() { onFire.Invoke(); }
    // Registers the field and method by name, so that scene data can fill onFire and Fire can be
    // called by name.
    void Reflect(engine::Reflector& r) override {
        r.Field("onFire", onFire);
        r.Method("Fire", &Caller::Fire);
    }
};

TEST(AnimationContent, AuthoredAnimationsSequencesAndBoundCallsPlayFromTheScene) {
    RegisterAnimationTypes();
    engine::RegisterContentTypes();
    engine::RegisterUiTypes();
    engine::TypeRegistry::Global().Register<Caller>("test.Caller");
    // Declared before the world, so it also outlives it.
    engine::test::LogCapture log;
    engine::World world;
    engine::ContentReport report;
    ASSERT_TRUE(engine::LoadContent(
        world, std::string(OFFSHORE_SOURCE_DIR) + "/tests/framework/animation/fixtures/content", report))
        << report.errors().front().ToString();
    ASSERT_TRUE(world.LoadSceneNow("Main"));
    auto* anim = world.FindObjectOfType<QV_UtilityAnimations>(true);
    ASSERT_NE(anim, nullptr);
    EXPECT_FLOAT_EQ(anim->Duration(), 0.2f);
    ASSERT_EQ(anim->customAnimations.size(), 1u);
    EXPECT_EQ(anim->customAnimations[0].elements[0].ease, engine::Ease::InBack);
    auto* caller = world.FindObjectOfType<Caller>();
    ASSERT_NE(caller, nullptr);
    // Nothing here binds the event by hand; loading the scene must have done it.
    EXPECT_TRUE(caller->onFire.onEvent) << "bound when loaded";

    world.FindObjectOfType<QV_Sequence>()->Play();
    world.RunFor(0.1, 0.05);
    engine::GameObject& panel = anim->gameObject();
    EXPECT_TRUE(panel.activeSelf()) << "the first step popped it in";
    world.RunFor(0.2, 0.05);
    // At 0.3 s the 0.2 s animation has ended, so the scale must have settled at 1 despite the
    // InBack ease found in the data.
    EXPECT_NEAR(panel.transform().localScale().x, 1.0f, 1e-5f);
    EXPECT_TRUE(panel.GetComponent<engine::CanvasGroup>()->interactable);
    world.RunFor(0.15, 0.05);
    // The bound calls: the custom pop-out moves it down by 50 and fades it, then it is made non-interactable.
    EXPECT_FALSE(panel.GetComponent<engine::CanvasGroup>()->interactable);
    world.RunFor(0.45, 0.05);
    EXPECT_NEAR(panel.transform().localPosition().y, -50.0f, 1e-3f);
    EXPECT_NEAR(panel.GetComponent<engine::CanvasGroup>()->alpha, 0.0f, 1e-5f);
    // At 0.9 s in total the pop-out has finished, and the panel is switched off as well as faded.
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_TRUE(log.errors().empty());
    EXPECT_TRUE(log.warnings().empty());
}

}  // namespace
}  // namespace Quorvel::Utility
