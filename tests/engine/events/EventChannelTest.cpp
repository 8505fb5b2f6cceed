/*
 * Pins down how an EventChannel delivers values: order of handlers, replay to late subscribers,
 * and behaviour when handlers change the channel while it is raising. Handlers append to vectors
 * or counters in the test, and the final contents show who ran and in what order. Each handler is
 * tied to an owner object in the World, whose death ends its delivery. The remaining tests cover
 * nested raises, exceptions, disabling, Subscription lifetime and copying of settings.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/events/EventChannel.h"
#include "tests/support/TestLog.h"

namespace engine {
namespace {

class EventChannelTest : public ::testing::Test {
protected:
    // The world is declared first because the owner below is created from it during member
    // initialization.
    World world;
    GameObject& owner = world.CreateGameObject("Owner");
    test::LogCapture log;
    std::vector<std::string> calls;

    template <class T>
    void Named(EventChannel<T>& channel, const std::string& id) {
        // The id is captured by value, so the caller's string may go away while the handler stays
        // registered.
        channel.Register(&owner, [this, id](const T&) { calls.push_back(id); });
    }
};

TEST_F(EventChannelTest, LateSubscriberReceivesTheBufferedValuesOldestFirst) {
    struct Case {
        const char* name;
        int bufferSize;
        std::vector<int> raised;
        std::vector<int> replayed;
    };
    const Case cases[] = {
        {"default size one hands the last value", 1, {7}, {7}},
        {"size three keeps the three latest", 3, {1, 2, 3, 4}, {2, 3, 4}},
        {"size zero keeps nothing", 0, {1, 2}, {}},
        {"a negative size keeps nothing", -2, {5}, {}},
        {"nothing raised, nothing replayed", 1, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventChannel<int> channel;
        channel.replayBufferSize = c.bufferSize;
        for (int v : c.raised) channel.Raise(v);
        std::vector<int> got;
        // Replay happens inside Register, so the vector is complete when the call returns, without
        // another raise. With size three and values 1 to 4 raised, 1 has been pushed out and the
        // handler gets 2, 3, 4.
        channel.Register(&owner, [&](const int& v) { got.push_back(v); });
        EXPECT_EQ(got, c.replayed);
    }
}

TEST_F(EventChannelTest, ReplayGoesToTheNewHandlerAlone) {
    EventChannel<int> channel;
    std::vector<int> first, second;
    channel.Register(&owner, [&](const int& v) { first.push_back(v); });
    channel.Raise(4);
    channel.Register(&owner, [&](const int& v) { second.push_back(v); });
    // A replay sent to everyone would have given the first handler a second 4.
    EXPECT_EQ(first, (std::vector<int>{4}));
    EXPECT_EQ(second, (std::vector<int>{4}));
}

TEST_F(EventChannelTest, HandlersWithoutArgumentRunFirstThenTypedInOrderOfRegistration) {
    EventChannel<int> channel;
    Named(channel, "typed1");
    channel.RegisterWithoutArgument(&owner, [this] { calls.push_back("plain1"); });
    Named(channel, "typed2");
    channel.RegisterWithoutArgument(&owner, [this] { calls.push_back("plain2"); });
    channel.Raise(1);
    // The two kinds are kept apart: plain1 was registered after typed1 yet runs before it, and
    // each kind keeps its own registration order.
    EXPECT_EQ(calls, (std::vector<std::string>{"plain1", "plain2", "typed1", "typed2"}));
}

TEST_F(EventChannelTest, RaiseWithoutValueRunsOnlyPlainHandlersOnAValuedKindAndAllOnVoid) {
    EventChannel<float> valued;
    EventChannel<Void> empty;
    // The two channels are different template instances, so the loop reaches them through their
    // common base, which is enough for handlers without an argument.
    for (auto* c : {static_cast<EventChannelBase*>(&valued), static_cast<EventChannelBase*>(&empty)}) {
        c->RegisterWithoutArgument(&owner, [this] { calls.push_back("plain"); });
    }
    Named(valued, "typed");
    empty.Register(&owner, [this] { calls.push_back("void typed"); });

    valued.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"plain"}));
    // A raise without a value has nothing to store, so a late subscriber to a valued channel would
    // get no replay from it.
    EXPECT_TRUE(valued.ReplayBuffer().empty());
    calls.clear();
    empty.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"plain", "void typed"}));
}

TEST_F(EventChannelTest, AHandlerThatRaisesAnotherChannelFinishesItBeforeTheNextHandler) {
    EventChannel<int> outer, inner;
    Named(inner, "inner");
    outer.Register(&owner, [&](const int&) {
        calls.push_back("outer1");
        inner.Raise(2);
    });
    Named(outer, "outer2");
    outer.Raise(1);
    // A raise runs to its end inside the handler that calls it and is not queued, so "inner" lands
    // between the two outer handlers.
    EXPECT_EQ(calls, (std::vector<std::string>{"outer1", "inner", "outer2"}));
}

TEST_F(EventChannelTest, AHandlerThatUnregistersItselfAndAnotherDuringARaise) {
    EventChannel<int> channel;
    HandlerId self = 0, later = 0;
    // The ids are captured by reference because they are known only after Register returns.
    // Nothing has been raised yet, so no replay can run this handler while self is still 0.
    self = channel.Register(&owner, [&](const int&) {
        calls.push_back("self");
        channel.Unregister(self);
        channel.Unregister(later);
    });
    Named(channel, "middle");
    later = channel.Register(&owner, [this](const int&) { calls.push_back("later"); });

    channel.Raise(1);
    channel.Raise(2);
    // In the first raise the handler removes itself and the last one, so only "middle" follows.
    // The second raise finds "middle" alone. Removing entries during the raise must not make it
    // skip "middle".
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "middle", "middle"}));
    EXPECT_EQ(channel.HandlerCount(), 1u);
}

TEST_F(EventChannelTest, AHandlerRegisteredDuringARaiseGetsItsReplayButNotThatRaise) {
    EventChannel<int> channel;
    std::vector<int> added;
    bool once = false;
    channel.Raise(10);
    channel.Register(&owner, [&](const int&) {
        // Without this flag the handler would add another subscriber on each raise, and added
        // would hold repeated values.
        if (once) return;
        once = true;
        channel.Register(&owner, [&](const int& v) { added.push_back(v); });
    });
    // Registering replayed 10 to the first handler, which added the second; that one got 10 too.
    EXPECT_EQ(added, (std::vector<int>{10}));
    added.clear();
    channel.Raise(11);
    channel.Raise(12);
    // The second handler is by now an ordinary subscriber, so it gets each later value once.
    EXPECT_EQ(added, (std::vector<int>{11, 12}));
}

TEST_F(EventChannelTest, HandlersRegisteredWhileRaisingAreSkippedByThatRaise) {
    EventChannel<int> channel;
    // With no buffer, a handler added during a raise cannot receive the current value through
    // replay, so late counts deliveries by raises alone.
    channel.replayBufferSize = 0;
    int late = 0;
    channel.Register(&owner, [&](const int&) { channel.Register(&owner, [&](const int&) { ++late; }); });
    channel.Raise(1);
    EXPECT_EQ(late, 0);
    channel.Raise(2);
    // The second raise runs the handler added by the first and skips the one it adds itself, so
    // the count is 1, not 2.
    EXPECT_EQ(late, 1);
}

TEST_F(EventChannelTest, AHandlerWhoseOwnerDiedIsDroppedNeverCalled) {
    EventChannel<int> channel;
    GameObject& doomed = world.CreateGameObject("Doomed");
    int doomedCalls = 0;
    channel.Register(&doomed, [&](const int&) { ++doomedCalls; });
    channel.RegisterWithoutArgument(&doomed, [&] { ++doomedCalls; });
    Named(channel, "survivor");
    world.DestroyImmediate(doomed);
    channel.Raise(1);
    EXPECT_EQ(doomedCalls, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"survivor"}));
    // Both handlers of the dead owner, typed and plain, are gone after the raise, not merely
    // skipped.
    EXPECT_EQ(channel.HandlerCount(), 1u);
}

TEST_F(EventChannelTest, AnOwnerDestroyedByAnEarlierHandlerOfTheSameRaiseIsSkipped) {
    EventChannel<int> channel;
    GameObject& doomed = world.CreateGameObject("Doomed");
    // The owner is alive when the raise starts, so liveness has to be checked just before each
    // handler is called, not once at the beginning.
    channel.Register(&owner, [&](const int&) { world.DestroyImmediate(doomed); });
    int doomedCalls = 0;
    channel.Register(&doomed, [&](const int&) { ++doomedCalls; });
    channel.Raise(1);
    EXPECT_EQ(doomedCalls, 0);
}

TEST_F(EventChannelTest, AHandlerWithAnEmptyOwnerIsRefused) {
    EventChannel<int> channel;
    channel.SetName("onTest");
    // Id 0 stands for no registration, so a caller can test the result, and passing 0 to
    // Unregister returns false.
    EXPECT_EQ(channel.Register(Ref<Object>(), [](const int&) {}), 0u);
    EXPECT_EQ(channel.HandlerCount(), 0u);
    EXPECT_TRUE(log.Contains("onTest", LogLevel::Warning));
}

TEST_F(EventChannelTest, ADestroyedSceneObjectReplaysAsEmpty) {
    EventChannel<Ref<GameObject>> channel;
    GameObject& target = world.CreateGameObject("Target");
    channel.Raise(&target);
    world.DestroyImmediate(target);
    // Starts as a non-null pointer, so null at the end proves both that the replay ran and that
    // the buffered reference no longer resolves.
    GameObject* replayed = &owner;
    channel.Register(&owner, [&](const Ref<GameObject>& v) { replayed = v.Get(); });
    EXPECT_EQ(replayed, nullptr);
}

TEST_F(EventChannelTest, AChainThatLoopsStopsWithAnErrorAt32Levels) {
    EventChannel<int> channel;
    channel.SetName("onLoop");
    channel.replayBufferSize = 0;
    int depth = 0;
    channel.Register(&owner, [&](const int& v) {
        depth = std::max(depth, v);
        // Each level passes v + 1, starting from 1, so the value equals the nesting level and the
        // largest one seen is the number of levels that ran.
        channel.Raise(v + 1);
    });
    channel.Raise(1);
    EXPECT_EQ(depth, EventChannelBase::MaxChainDepth);
    // One error for the whole chain: the refused raise reports it, and the levels above unwind
    // without repeating it.
    EXPECT_EQ(log.Count("onLoop", LogLevel::Error), 1);
    // The guard unwinds fully: the next raise starts from the top again.
    depth = 0;
    channel.Raise(1);
    EXPECT_EQ(depth, EventChannelBase::MaxChainDepth);
}

TEST_F(EventChannelTest, AThrowingHandlerIsLoggedAndTheRestStillRun) {
    EventChannel<int> channel;
    channel.SetName("onThrow");
    channel.Register(&owner, [](const int&) { throw std::runtime_error("boom"); });
    Named(channel, "after");
    channel.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"after"}));
    EXPECT_TRUE(log.Contains("boom", LogLevel::Error));
    // The value stays in the replay buffer although a handler threw while it was being delivered.
    EXPECT_EQ(channel.ReplayBuffer().back(), 1);
}

TEST_F(EventChannelTest, DisablingDropsTypedHandlersAndKeepsThoseWithoutArgument) {
    EventChannel<int> channel;
    Named(channel, "typed");
    channel.RegisterWithoutArgument(&owner, [this] { calls.push_back("plain"); });
    channel.OnDisable();
    channel.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"plain"}));
}

TEST_F(EventChannelTest, DisablingDuringARaiseStopsTheRemainingTypedHandlers) {
    EventChannel<int> channel;
    // The handler clears the typed list that the raise is walking, so the raise must notice the
    // removal before it goes on to "after".
    channel.Register(&owner, [&](const int&) { channel.OnDisable(); });
    Named(channel, "after");
    channel.Raise(1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(channel.HandlerCount(), 0u);
}

TEST_F(EventChannelTest, ASubscriptionUnregistersWhenItGoes) {
    EventChannel<int> channel;
    int count = 0;
    {
        Subscription sub = Subscribe(channel, &owner, [&](const int&) { ++count; });
        EXPECT_TRUE(sub.IsActive());
        // Ownership of the registration passes to the new object, and the old one turns inactive,
        // so the handler is removed once, when moved leaves the block.
        Subscription moved = std::move(sub);
        EXPECT_FALSE(sub.IsActive());
        channel.Raise(1);
    }
    channel.Raise(2);
    // Only the raise inside the block is counted; the value 2 comes after the handler was removed.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(channel.HandlerCount(), 0u);
}

TEST_F(EventChannelTest, ASubscriptionOutlivingItsChannelDoesNothing) {
    Subscription sub;
    {
        EventChannel<int> channel;
        sub = Subscribe(channel, &owner, [](const int&) {});
    }
    // The channel was destroyed at the end of the block, so the subscription must detect that
    // without reaching into it, both here and in Reset.
    EXPECT_FALSE(sub.IsActive());
    sub.Reset();
}

TEST_F(EventChannelTest, UnregisteringAnUnknownIdDoesNothing) {
    EventChannel<int> a, b;
    HandlerId id = a.Register(&owner, [](const int&) {});
    EXPECT_FALSE(b.Unregister(id));
    EXPECT_FALSE(a.Unregister(0));
    EXPECT_TRUE(a.Unregister(id));
    // A second removal of the same id returns false, so repeating it is harmless to the caller.
    EXPECT_FALSE(a.Unregister(id));
}

TEST_F(EventChannelTest, CopiedSettingsCarryNeitherHandlersNorBuffer) {
    EventChannel<int> channel;
    channel.replayBufferSize = 4;
    Named(channel, "original");
    channel.Raise(3);
    auto copy = channel.CopySettings();
    // Size 4 differs from the default of 1, so a fresh channel with default settings would fail
    // this check.
    EXPECT_EQ(copy->replayBufferSize, 4);
    EXPECT_TRUE(copy->ReplayBuffer().empty());
    EXPECT_EQ(copy->HandlerCount(), 0u);
}

}  // namespace
}  // namespace engine
