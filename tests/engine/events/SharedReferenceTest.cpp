/*
 * Checks how a reference picks its source by usage number, for values in SharedReference and for
 * channels in SharedEventReference. Sources supplies a constant, a variable and an instancer with
 * distinct values, so a result tells which one was read or written. Reads, writes, unset sources
 * and unknown numbers are covered, since a wrong number must not disturb any other source.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/events/SharedEventReference.h"
#include "engine/events/SharedReference.h"
#include "tests/support/TestLog.h"

namespace engine {
namespace {

// The world is declared before the instancer because the holder is created from it during member
// initialization. Reads give 1 for the reference's own value, 10 for the constant, 20 for the
// variable and 30 for the instancer.
struct Sources {
    World world;
    SharedConstant<int> constant;
    SharedVariable<int> variable;
    VariableInstancer<int>& instancer = world.CreateGameObject("Holder").AddComponent<VariableInstancer<int>>();

    Sources() {
        constant.value = 10;
        variable.initialValue = 20;
        variable.OnEnable();
        // The instancer has no base, so it already owns a fresh variable when it is added, and
        // this write takes effect at once.
        instancer.SetValue(30);
    }
    SharedReference<int> Wired(int usage) {
        SharedReference<int> r(1);
        r.usage = usage;
        r.constant = &constant;
        r.variable = &variable;
        r.variableInstancer = &instancer;
        return r;
    }
};

TEST(SharedReference, ReadsTheSourceItsUsagePicks) {
    struct Case {
        const char* name;
        int usage;
        bool wired;
        int expected;
    };
    const Case cases[] = {
        {"own value", 0, true, 1},
        {"constant", 1, true, 10},
        {"variable", 2, true, 20},
        {"instancer", 3, true, 30},
        {"other number reads own", 9, true, 1},
        {"unset constant reads default", 1, false, 0},
        {"unset variable reads default", 2, false, 0},
        {"unset instancer reads default", 3, false, 0},
    };
    // One set serves the whole table, because reading changes no source.
    Sources s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An unwired reference still owns the value 1, so the expected 0 shows that an unset
        // source does not fall back to it. An unknown number such as 9 does read the own value.
        SharedReference<int> r = c.wired ? s.Wired(c.usage) : SharedReference<int>(1);
        r.usage = c.usage;
        EXPECT_EQ(r.Value(), c.expected);
        // The implicit conversion must agree with Value().
        int asValue = r;
        EXPECT_EQ(asValue, c.expected);
    }
}

TEST(SharedReference, WritesTheOwnValueTheVariableOrTheInstancerAndRefusesTheRest) {
    struct Case {
        const char* name;
        int usage;
        bool refused;
        int own, variable, instancer;
    };
    const Case cases[] = {
        {"own value", 0, false, 7, 20, 30},
        {"variable", 2, false, 1, 7, 30},
        {"instancer", 3, false, 1, 20, 7},
        {"constant is not supported", 1, true, 1, 20, 30},
        {"unknown usage is not supported", 5, true, 1, 20, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, because the write of 7 would otherwise carry over into the
        // next one.
        Sources s;
        test::LogCapture log;
        SharedReference<int> r = s.Wired(c.usage);
        r.SetValue(7);
        EXPECT_EQ(r.value, c.own);
        EXPECT_EQ(s.variable.Value(), c.variable);
        EXPECT_EQ(s.instancer.Value(), c.instancer);
        // The constant keeps 10 in each case, including the one that selects it, where the write
        // is refused with an error.
        EXPECT_EQ(s.constant.Value(), 10);
        EXPECT_EQ(log.Contains("not supported", LogLevel::Error), c.refused);
    }
}

TEST(SharedReference, AnUnsetVariableIgnoresTheWrite) {
    test::LogCapture log;
    SharedReference<int> r(4);
    r.usage = 2;
    r.SetValue(9);
    EXPECT_EQ(r.value, 4);
    // An unset variable is skipped quietly, unlike an unsupported usage, and the own value 4 is
    // not used as a substitute.
    EXPECT_TRUE(log.errors().empty());
}

TEST(SharedEventReference, GetEventFollowsTheUsageNumber) {
    World world;
    EventChannel<int> channel;
    auto& channelInstancer = world.CreateGameObject("C").AddComponent<EventChannelInstancer<int>>();
    EventChannel<int> variableChanged;
    SharedVariable<int> variable;
    variable.changed = &variableChanged;
    GameObject& holder = world.CreateGameObject("V");
    // Kept inactive until the base is set, so that the instancer copies the variable, and its
    // changed channel, on waking.
    holder.SetActive(false);
    auto& variableInstancer = holder.AddComponent<VariableInstancer<int>>();
    variableInstancer.base = &variable;
    holder.SetActive(true);

    SharedEventReference<int> r;
    r.event = &channel;
    r.eventInstancer = &channelInstancer;
    r.variable = &variable;
    r.variableInstancer = &variableInstancer;
    struct Case {
        int usage;
        EventChannel<int>* expected;
    };
    const Case cases[] = {
        {0, &channel}, {1, channelInstancer.Channel()}, {2, &variableChanged}, {3, variableInstancer.Changed()},
        {4, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.usage);
        r.usage = c.usage;
        EXPECT_EQ(r.GetEvent(), c.expected);
    }
    // Without this check, usages 2 and 3 could return the same channel and the table would still
    // pass.
    EXPECT_NE(variableInstancer.Changed(), &variableChanged);
    SharedEventReference<int> unset;
    for (int usage = 0; usage < 4; ++usage) {
        unset.usage = usage;
        // Each valid usage with nothing assigned must give null, so callers have to test the
        // result before raising.
        EXPECT_EQ(unset.GetEvent(), nullptr);
    }
}

TEST(SharedEventReference, TheKindWithoutValueSelectsAChannelOrAChannelInstancer) {
    World world;
    EventChannel<Void> channel;
    auto& instancer = world.CreateGameObject("C").AddComponent<EventChannelInstancer<Void>>();
    SharedEventReference<Void> r;
    r.event = &channel;
    r.eventInstancer = &instancer;
    EXPECT_EQ(r.GetEvent(), &channel);
    r.usage = 1;
    EXPECT_EQ(r.GetEvent(), instancer.Channel());
    // Usage 2 selects a variable for valued kinds; this kind has none to select, so the result is
    // null.
    r.usage = 2;
    EXPECT_EQ(r.GetEvent(), nullptr);
}

}  // namespace
}  // namespace engine
