/*
 * Checks that a shared list changes its contents before it announces an item on its added or
 * removed channel, and that it works with no channels attached. Both handlers log the item with
 * the count they read back from the list, so one string shows the event and the list at that
 * moment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/events/SharedValueList.h"

namespace engine {
namespace {

TEST(SharedValueList, AddAndRemoveChangeTheListThenAnnounceTheItem) {
    World world;
    GameObject& listener = world.CreateGameObject("Listener");
    SharedValueList<std::string> names;
    EventChannel<std::string> added, removed;
    added.replayBufferSize = 0;
    removed.replayBufferSize = 0;
    names.added = &added;
    names.removed = &removed;
    std::vector<std::string> log;
    added.Register(&listener, [&](const std::string& v) { log.push_back("+" + v + std::to_string(names.Count())); });
    removed.Register(&listener, [&](const std::string& v) { log.push_back("-" + v + std::to_string(names.Count())); });

    names.Add("a");
    names.Add("b");
    EXPECT_TRUE(names.Remove("a"));
    // A failed removal still announces the item: "-z1" is logged with the count unchanged.
    EXPECT_FALSE(names.Remove("z"));
    EXPECT_EQ(log, (std::vector<std::string>{"+a1", "+b2", "-a1", "-z1"}));
    EXPECT_TRUE(names.Contains("b"));
    EXPECT_FALSE(names.Contains("a"));
}

TEST(SharedValueList, WithoutChannelsOnlyTheListChanges) {
    SharedValueList<int> numbers;
    numbers.Add(1);
    numbers.Add(1);
    EXPECT_TRUE(numbers.Remove(1));
    EXPECT_EQ(numbers.list, (std::vector<int>{1}));
}

}  // namespace
}  // namespace engine
