/*
 * Runs the vignette transition on simulated time and checks its material values and events, then
 * checks that the pause menu's reload button raises its channel. For the transition, SetData picks
 * the material and scale first, and FadeIn then plays the whole sequence of closing, waiting and
 * opening.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/events/EventChannel.h"
#include "engine/events/SharedVariable.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "ocean/views/MiniGameUITransition.h"
#include "ocean/views/UIPauseMenuReload.h"
#include "ocean/views/ViewTypeRegistration.h"

namespace ocean {
namespace {

// OnEnable has to come after the assignment, as it takes the initial value over as the current
// one.
std::unique_ptr<engine::SharedVariable<float>> Value(float v) {
    auto variable = std::make_unique<engine::SharedVariable<float>>();
    variable->initialValue = v;
    variable->OnEnable();
    return variable;
}

TEST(MiniGameUITransition, VignetteClosesInWaitsAndOpensAgainOnTheChosenMaterial) {
    RegisterViewTypes();
    engine::World world;
    engine::Material plain, fish, drill;
    fish.SetFloat(MiniGameUITransition::ScaleXProperty, 3.0f);
    fish.SetFloat(MiniGameUITransition::ScaleYProperty, 4.0f);
    // The drill entry is listed second under the same type with a different scale, so a lookup
    // that took the last match would show 9.
    drill.SetFloat(MiniGameUITransition::ScaleXProperty, 9.0f);
    auto speed = Value(0.5f), from = Value(1.0f), to = Value(0.2f), wait = Value(1.0f);
    engine::EventChannel<std::string> fadedIn, fadedOut;
    std::vector<std::string> events;
    engine::GameObject& listener = world.CreateGameObject("Listener");
    fadedIn.Register(&listener, [&](const std::string& id) { events.push_back("in " + id); });
    fadedOut.Register(&listener, [&](const std::string& id) { events.push_back("out " + id); });

    engine::GameObject& object = world.CreateGameObject("Vignette");
    object.SetActive(false);
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterial(&plain);
    // SetData replaces x and y with the material's 3 and 4; the odd z of 7 shows that depth is
    // kept.
    object.transform().SetLocalScale({1, 1, 7});
    auto& transition = object.AddComponent<MiniGameUITransition>();
    transition.mesh = &renderer;
    transition.Speed = speed.get();
    transition.from = from.get();
    transition.to = to.get();
    transition.duration = wait.get();
    transition.onMiniGameFadeInFinished = &fadedIn;
    transition.onMiniGameFadeOutFinished = &fadedOut;
    transition.transitionDatas = {{UITransitionType::FishMiniGame, &fish, ""},
                                  {UITransitionType::FishMiniGame, &drill, ""}};
    object.SetActive(true);
    EXPECT_TRUE(renderer.HasInstance(0)) << "its own material instance from creation";

    transition.SetData(static_cast<int>(UITransitionType::FishMiniGame));
    EXPECT_EQ(object.transform().localScale(), engine::Vector3(3, 4, 7));
    engine::Material* drawn = renderer.RenderMaterial(0);
    ASSERT_EQ(transition.meshMaterial.Get(), drawn);
    EXPECT_NE(drawn, &fish) << "an instance of the first fish entry";

    transition.FadeIn("net");
    // Speed acts as a length in seconds. At 0.3 of 0.5 the value is between 1 and 0.2, and at 0.6
    // it has arrived. The wait then holds it through 1.5, and the last check at 2.2 lies past 0.5
    // + 1 + 0.5 = 2.
    world.RunFor(0.3, 0.02);
    const float midway = drawn->GetFloat(MiniGameUITransition::VignetteProperty);
    EXPECT_LT(midway, 1.0f);
    EXPECT_GT(midway, 0.2f);
    world.RunFor(0.3, 0.02);
    EXPECT_FLOAT_EQ(drawn->GetFloat(MiniGameUITransition::VignetteProperty), 0.2f);
    // The id given to FadeIn comes back with the event, and the fade-out must not have been
    // announced yet.
    EXPECT_EQ(events, (std::vector<std::string>{"in net"}));
    world.RunFor(0.9, 0.02);
    EXPECT_FLOAT_EQ(drawn->GetFloat(MiniGameUITransition::VignetteProperty), 0.2f) << "held for the wait";
    world.RunFor(0.7, 0.02);
    EXPECT_FLOAT_EQ(drawn->GetFloat(MiniGameUITransition::VignetteProperty), 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"in net", "out net"}));
}

TEST(UIPauseMenuReload, ReloadRaisesItsChannel) {
    engine::World world;
    engine::EventChannel<engine::Void> reload;
    int raised = 0;
    // Registered without an argument, as only the number of raises matters here.
    reload.RegisterWithoutArgument(&world.CreateGameObject("Listener"), [&] { ++raised; });
    auto& button = world.CreateGameObject("Reload").AddComponent<UIPauseMenuReload>();
    button.reload = &reload;
    button.Reload();
    EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace ocean
