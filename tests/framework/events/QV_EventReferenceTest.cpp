/*
 * Exercises the event reference record, which holds three possible sources and forwards Register,
 * Unregister and Raise to the one its mode selects. Raising without an argument is checked
 * separately for kinds with and without a value. A reference with no usable source must stay
 * silent, so components can leave an event unset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "framework/events/QV_EventReference.h"
#include "tests/support/TestLog.h"

namespace Quorvel::Utility::Events {
namespace {

class QV_EventReferenceTest : public ::testing::Test {
protected:
    engine::World world;
    engine::GameObject& owner = world.CreateGameObject("Owner");
    std::vector<std::string> calls;
};

TEST_F(QV_EventReferenceTest, RaiseWithoutArgumentOnAValuedKindRunsOnlyPlainHandlers) {
    engine::EventChannel<float> channel;
    channel.RegisterWithoutArgument(&owner, [this] { calls.push_back("plain"); });
    QV_FloatEventReference r;
    // The mode is left at its default, which selects eventValue.
    r.eventValue = &channel;
    r.Register(&owner, [this](const float&) { calls.push_back("typed"); });
    // There is no float to hand over, so typed handlers are left out rather than called with a
    // made-up value.
    r.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"plain"}));
    calls.clear();
    r.Raise(1.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"plain", "typed"}));
}

// The void kind has no value that could be missing, so the typed handler runs here as well, unlike
// on the float kind.
TEST_F(QV_EventReferenceTest, RaiseWithoutArgumentOnTheVoidKindRunsEveryHandler) {
    engine::EventChannel<engine::Void> channel;
    channel.RegisterWithoutArgument(&owner, [this] { calls.push_back("plain"); });
    QV_VoidEventReference r;
    r.eventValue = &channel;
    r.Register(&owner, [this] { calls.push_back("typed"); });
    r.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"plain", "typed"}));
}

// All three sources are set in every case, so only the mode can decide which one answers.
TEST_F(QV_EventReferenceTest, ForwardsToTheSourceItsModeSelects) {
    engine::EventChannel<int> channel;
    QV_IntChildEvent child;
    auto& instancer = world.CreateGameObject("I").AddComponent<engine::EventChannelInstancer<int>>();
    struct Case {
        const char* name;
        int mode;
        engine::EventChannel<int>* expected;
    };
    const Case cases[] = {
        {"Event", 0, &channel},
        {"ChildEvent", 1, &child},
        {"Instancer", 2, instancer.Channel()},
        {"outside the enumeration", 5, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QV_IntEventReference r;
        r.mode = static_cast<EventReferenceMode>(c.mode);
        r.eventValue = &channel;
        r.childEventValue = &child;
        r.eventInstancerValue = &instancer;
        EXPECT_EQ(r.Selected(), c.expected);
        std::vector<int> got;
        engine::HandlerId id = r.Register(&owner, [&](const int& v) { got.push_back(v); });
        // The value differs per case: 10, 11 and 12 for the three valid modes, so a value from
        // another case would be noticed.
        r.Raise(c.mode + 10);
        EXPECT_EQ(r.Unregister(id), c.expected != nullptr);
        // Raised after unregistering; a 99 in the list would mean that the handler was still
        // attached.
        r.Raise(99);
        if (c.expected) {
            EXPECT_EQ(got, (std::vector<int>{c.mode + 10}));
        } else {
            // An id of 0 means that nothing was registered. Unregister has already returned false
            // for it above.
            EXPECT_EQ(id, 0u);
            EXPECT_TRUE(got.empty());
        }
    }
}

// Covers each valid mode with its pointer left null. The calls must not even log a warning,
// because an unset event is a normal state.
TEST_F(QV_EventReferenceTest, AnUnsetSourceMakesEveryCallDoNothing) {
    engine::test::LogCapture log;
    for (int mode = 0; mode < 3; ++mode) {
        QV_StringEventReference r;
        r.mode = static_cast<EventReferenceMode>(mode);
        EXPECT_EQ(r.Register(&owner, [](const std::string&) {}), 0u);
        EXPECT_FALSE(r.Unregister(1));
        r.Raise();
        r.Raise("x");
    }
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace Quorvel::Utility::Events
