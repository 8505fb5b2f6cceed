/*
 * Exercises value references: records with a mode, an own value and pointers to three outside
 * sources, whose reads and writes go to whichever source the mode picks. The table test gives each
 * source a different number through a shared fixture, so a misrouted access shows up as a wrong
 * value. The other tests cover null sources, the refused write to a constant, construction
 * defaults and the change channel of a variable.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "framework/events/QV_ValueReference.h"
#include "tests/support/TestLog.h"

namespace Quorvel::Utility::Events {
namespace {

using engine::LogLevel;

// The starting numbers 10, 20 and 30 differ from each other and from the own value 1 set in Wired,
// so a read identifies its source. world must stay declared before instancer, whose initializer
// creates an object in it.
struct Sources {
    engine::World world;
    engine::SharedConstant<int> constant;
    engine::SharedVariable<int> variable;
    engine::VariableInstancer<int>& instancer =
        world.CreateGameObject("Holder").AddComponent<engine::VariableInstancer<int>>();

    Sources() {
        constant.value = 10;
        variable.initialValue = 20;
        variable.OnEnable();
        instancer.SetValue(30);
    }
    // The returned record points into this fixture and must not outlive it. The mode comes in as a
    // plain int so that rows can pass numbers with no enumerator, such as 7 and -1.
    QV_IntValueReference Wired(int modeNumber) {
        QV_IntValueReference r(1);
        r.mode = static_cast<ValueReferenceMode>(modeNumber);
        r.constant = &constant;
        r.variable = &variable;
        r.variableInstancer = &instancer;
        return r;
    }
};

TEST(QV_ValueReference, ReadsAndWritesTheSourceItsModePicks) {
    struct Case {
        const char* name;
        int mode;
        int read;
        int ownAfter, constantAfter, variableAfter, instancerAfter;
        bool warned;
    };
    const Case cases[] = {
        {"Value", 0, 1, 7, 10, 20, 30, false},
        {"Constant", 1, 10, 1, 10, 20, 30, true},
        {"Variable", 2, 20, 1, 10, 7, 30, false},
        {"Instancer", 3, 30, 1, 10, 20, 7, false},
        {"a mode number outside the enumeration uses the own value", 7, 1, 7, 10, 20, 30, false},
        {"a negative mode number uses the own value", -1, 1, 7, 10, 20, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sources s;
        engine::test::LogCapture log;
        QV_IntValueReference r = s.Wired(c.mode);
        // The stored number is reported unchanged even when it names no enumerator: the row with 7
        // gets 7 back, although its reads and writes use the own value.
        EXPECT_EQ(static_cast<int>(r.Mode()), c.mode);
        EXPECT_EQ(r.Value(), c.read);
        // No source starts at 7, so comparing all four places afterwards shows which one took the
        // write and that the rest were left alone.
        r.Value(7);
        EXPECT_EQ(r.value, c.ownAfter);
        EXPECT_EQ(s.constant.Value(), c.constantAfter);
        EXPECT_EQ(s.variable.Value(), c.variableAfter);
        EXPECT_EQ(s.instancer.Value(), c.instancerAfter);
        EXPECT_EQ(log.Contains("shared constant cannot be modified", LogLevel::Warning), c.warned);
        EXPECT_TRUE(log.errors().empty());
    }
}

TEST(QV_ValueReference, UnsetSourcesReadTheDefaultAndIgnoreWrites) {
    for (auto mode : {ValueReferenceMode::Constant, ValueReferenceMode::Variable, ValueReferenceMode::Instancer}) {
        SCOPED_TRACE(static_cast<int>(mode));
        engine::test::LogCapture log;
        QV_FloatValueReference r(4.5f);
        r.mode = mode;
        // The own value 4.5 is no fallback for a null source: the read gives 0, and the write of 2
        // is dropped instead of landing in value.
        EXPECT_EQ(r.Value(), 0.0f);
        r.Value(2.0f);
        EXPECT_EQ(r.Value(), 0.0f);
        EXPECT_EQ(r.value, 4.5f);
    }
}

TEST(QV_ValueReference, AConstantKeepsItsValueAndTheWriteIsWarnedAbout) {
    engine::test::LogCapture log;
    engine::SharedConstant<float> constant;
    constant.value = 3.0f;
    QV_FloatValueReference r;
    r.mode = ValueReferenceMode::Constant;
    r.constant = &constant;
    r.Value(9.0f);
    EXPECT_EQ(r.Value(), 3.0f);
    EXPECT_EQ(log.Count("[QV] The value of a shared constant cannot be modified", LogLevel::Warning), 1);
}

TEST(QV_ValueReference, ANewRecordUsesItsOwnValue) {
    QV_StringValueReference plain;
    EXPECT_EQ(plain.Mode(), ValueReferenceMode::Value);
    EXPECT_EQ(plain.Value(), "");
    QV_Vector2ValueReference given(engine::Vector2{1, 2});
    EXPECT_EQ(given.Value(), (engine::Vector2{1, 2}));
}

TEST(QV_ValueReference, WritingAVariableRaisesItsChangeChannel) {
    engine::World world;
    engine::GameObject& listener = world.CreateGameObject("Listener");
    engine::SharedVariable<bool> variable;
    engine::EventChannel<bool> changed;
    variable.changed = &changed;
    variable.OnEnable();
    int heard = 0;
    changed.Register(&listener, [&](const bool&) { ++heard; });
    QV_BoolValueReference r;
    r.mode = ValueReferenceMode::Variable;
    r.variable = &variable;
    r.Value(true);
    // The second write repeats the value already held, so it must not be announced: two writes,
    // one call.
    r.Value(true);
    EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace Quorvel::Utility::Events
