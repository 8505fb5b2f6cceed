/*
 * Checks that a child event passes what is raised on it to its main channel, and that nothing
 * flows back. The relay is an ordinary handler that OnEnable registers on the child itself, so
 * mainEvent must be set before OnEnable. The fixture records calls on both channels in one list,
 * which makes their order visible.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "framework/events/QV_ChildEvent.h"
#include "tests/support/TestLog.h"

namespace Quorvel::Utility::Events {
namespace {

class QV_ChildEventTest : public ::testing::Test {
protected:
    engine::World world;
    // Built from the world, so it has to be declared after it.
    engine::GameObject& owner = world.CreateGameObject("Owner");
    engine::EventChannel<int> main;
    QV_IntChildEvent child;
    std::vector<std::string> calls;

    void SetUp() override {
        // Replay is off on both channels, so a handler registered late hears only new raises and
        // the call lists stay exact.
        main.replayBufferSize = 0;
        child.replayBufferSize = 0;
        child.mainEvent = &main;
        child.OnEnable();
        main.Register(&owner, [this](const int& v) { calls.push_back("main " + std::to_string(v)); });
    }
};

TEST_F(QV_ChildEventTest, RaisingTheChildRaisesTheMainChannelAndNotTheOtherWayRound) {
    child.Register(&owner, [this](const int& v) { calls.push_back("child " + std::to_string(v)); });
    child.Raise(3);
    // The main channel comes first because the relay was registered in OnEnable, before the test's
    // own handler on the child.
    EXPECT_EQ(calls, (std::vector<std::string>{"main 3", "child 3"}));
    calls.clear();
    main.Raise(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"main 4"}));
}

// Each OnDisable has to remove the relay again; otherwise the second OnEnable would add another
// and the main channel would hear the value twice.
TEST_F(QV_ChildEventTest, DisablingAndEnablingAgainNeverDoublesTheRelay) {
    child.OnDisable();
    child.OnEnable();
    child.OnDisable();
    child.OnEnable();
    child.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"main 1"}));
}

TEST_F(QV_ChildEventTest, WithoutAMainChannelItIsAPlainChannel) {
    QV_IntChildEvent lonely;
    lonely.OnEnable();
    // Without a main channel there is nothing to relay to, so enabling registers no handler.
    EXPECT_EQ(lonely.HandlerCount(), 0u);
    lonely.Raise(2);
    EXPECT_EQ(lonely.ReplayBuffer().back(), 2);
}

// Two child events name each other as main channel, so one raise would recurse without end. The
// channel's depth limit cuts it off: b is raised MaxChainDepth times, and a single error names the
// channel.
TEST_F(QV_ChildEventTest, AChainOfChildEventsThatLoopsStopsWithAnError) {
    engine::test::LogCapture log;
    QV_IntChildEvent a, b;
    a.SetName("loopA");
    b.SetName("loopB");
    a.mainEvent = &b;
    b.mainEvent = &a;
    a.OnEnable();
    b.OnEnable();
    int relayed = 0;
    b.Register(&owner, [&](const int&) { ++relayed; });
    a.Raise(1);
    EXPECT_EQ(relayed, engine::EventChannelBase::MaxChainDepth);
    EXPECT_EQ(log.errors().size(), 1u);
    EXPECT_TRUE(log.Contains("loopA", engine::LogLevel::Error));
}

TEST_F(QV_ChildEventTest, TheVoidKindRelaysToo) {
    engine::EventChannel<engine::Void> voidMain;
    QV_VoidChildEvent voidChild;
    voidChild.mainEvent = &voidMain;
    voidChild.OnEnable();
    int heard = 0;
    voidMain.Register(&owner, [&] { ++heard; });
    voidChild.Raise();
    EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace Quorvel::Utility::Events
