/*
 * Checks that instancer components own a private copy of a shared variable or channel, so that
 * changes through one holder do not reach the shared base. The copy is made when the component
 * first wakes, which makes the order of calls matter: a holder is deactivated, the component
 * added, its base set, and the holder then activated.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/events/EventChannelInstancer.h"
#include "engine/events/VariableInstancer.h"

namespace engine {
namespace {

TEST(VariableInstancer, CopiesTheBaseWhenEnabledAndLeavesTheBaseAlone) {
    World world;
    GameObject& listener = world.CreateGameObject("Listener");
    SharedVariable<int> base;
    EventChannel<int> baseChanged;
    base.initialValue = 3;
    base.changed = &baseChanged;
    base.OnEnable();
    // The current value 5 now differs from the initial 3, so the test can tell which of the two
    // the copy takes: it is the current one.
    base.SetValue(5);

    std::vector<int> heardOnBase;
    baseChanged.Register(&listener, [&](const int& v) { heardOnBase.push_back(v); });
    // Drops whatever registration replayed, so a later entry could come only from a new raise on
    // the base.
    heardOnBase.clear();

    GameObject& holder = world.CreateGameObject("Holder");
    // On an active holder the component would wake inside AddComponent, before its base could be
    // assigned.
    holder.SetActive(false);
    auto& instancer = holder.AddComponent<VariableInstancer<int>>();
    instancer.base = &base;
    EXPECT_EQ(instancer.Variable(), nullptr);
    EXPECT_FALSE(instancer.SetValue(1));
    holder.SetActive(true);

    EXPECT_EQ(instancer.Value(), 5);
    ASSERT_NE(instancer.Changed(), nullptr);
    EXPECT_NE(instancer.Changed(), &baseChanged);
    std::vector<int> heardOnCopy;
    instancer.Changed()->Register(&listener, [&](const int& v) { heardOnCopy.push_back(v); });

    EXPECT_TRUE(instancer.SetValue(8));
    EXPECT_EQ(instancer.Value(), 8);
    EXPECT_EQ(instancer.Variable()->OldValue(), 5);
    EXPECT_EQ(base.Value(), 5);
    // Just 8 is heard: the copy has its own channel, which did not replay the 5 raised earlier on
    // the base.
    EXPECT_EQ(heardOnCopy, (std::vector<int>{8}));
    EXPECT_TRUE(heardOnBase.empty());

    // The copy is kept across a disable and enable: the base is not copied again.
    auto* copy = instancer.Variable();
    instancer.SetEnabled(false);
    instancer.SetEnabled(true);
    EXPECT_EQ(instancer.Variable(), copy);
    EXPECT_EQ(instancer.Value(), 8);
}

TEST(VariableInstancer, WithoutABaseStartsFromAFreshVariable) {
    World world;
    auto& instancer = world.CreateGameObject("Holder").AddComponent<VariableInstancer<float>>();
    ASSERT_NE(instancer.Variable(), nullptr);
    EXPECT_EQ(instancer.Value(), 0.0f);
    // A fresh variable has no changed channel, yet writing to it still succeeds.
    EXPECT_EQ(instancer.Changed(), nullptr);
    EXPECT_TRUE(instancer.SetValue(2.0f));
    EXPECT_EQ(instancer.Value(), 2.0f);
}

TEST(EventChannelInstancer, RaisingTheInstancerRaisesOnlyItsCopy) {
    World world;
    GameObject& listener = world.CreateGameObject("Listener");
    EventChannel<int> base;
    base.replayBufferSize = 2;
    int onBase = 0;
    base.Register(&listener, [&](const int&) { ++onBase; });

    auto& instancer = world.CreateGameObject("Holder").AddComponent<EventChannelInstancer<int>>();
    instancer.base = &base;
    // Disabling and enabling again does not make a new copy, so the base assigned just above stays
    // unused and the buffer size is the default 1, not 2.
    instancer.SetEnabled(false);
    instancer.SetEnabled(true);
    // The component woke without a base, so it made a fresh channel; a base set later is not copied.
    ASSERT_NE(instancer.Channel(), nullptr);
    EXPECT_EQ(instancer.Channel()->replayBufferSize, 1);

    GameObject& holder = world.CreateGameObject("Late");
    holder.SetActive(false);
    auto& copied = holder.AddComponent<EventChannelInstancer<int>>();
    copied.base = &base;
    holder.SetActive(true);
    ASSERT_NE(copied.Channel(), nullptr);
    EXPECT_EQ(copied.Channel()->replayBufferSize, 2);

    std::vector<int> onCopy;
    copied.Channel()->Register(&listener, [&](const int& v) { onCopy.push_back(v); });
    copied.Raise(4);
    copied.Raise();
    // The raise without a value does not reach typed handlers, so 4 is the only entry.
    EXPECT_EQ(onCopy, (std::vector<int>{4}));
    EXPECT_EQ(onBase, 0);
}

}  // namespace
}  // namespace engine
