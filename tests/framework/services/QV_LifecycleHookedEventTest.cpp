/*
 * Plays the same scripted life once for each hook value and counts how often the event fires. A
 * hook that fired at a wrong step would miss its expected count.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "framework/services/QV_LifecycleHookedEvent.h"

namespace {

TEST(QV_LifecycleHookedEvent, FiresOnlyAtTheStepItsHookNames) {
    using Hook = QV_LifecycleHookedEvent::Hook;
    struct Case {
        Hook hook;
        int expected;
    };
    // The script: create, two frames of 0.05 s (so two physics steps each at 0.02 s), disable,
    // enable, destroy.
    const Case cases[] = {
        {Hook::WhenCreated, 1},      {Hook::WhenEnabled, 2},     {Hook::BeforeFirstFrame, 1}, {Hook::EveryFrame, 2},
        {Hook::EveryPhysicsStep, 5}, {Hook::AfterEveryFrame, 2}, {Hook::WhenDisabled, 2},     {Hook::WhenDestroyed, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.hook));
        engine::World world;
        int fired = 0;
        engine::GameObject& go = world.CreateGameObject("Hooked");
        // Kept inactive until the hook and the listener are set, or the creation and enable steps
        // could pass unheard.
        go.SetActive(false);
        auto& hooked = go.AddComponent<QV_LifecycleHookedEvent>();
        hooked.hook = c.hook;
        hooked.onHook.AddListener([&] { ++fired; });
        go.SetActive(true);
        // Two frames make 0.1 s, which at 0.02 s a step gives the 5 physics steps; dropping each
        // frame's remainder would give 4.
        world.Step(0.05);
        world.Step(0.05);
        hooked.SetEnabled(false);
        hooked.SetEnabled(true);
        // Destroying the enabled component disables it first, which is the second WhenDisabled.
        world.DestroyImmediate(go);
        EXPECT_EQ(fired, c.expected);
    }
}

}  // namespace
