/*
 * Exercises a variable that runs a write through its transformers, compares the result with the
 * held value and raises its two change channels when they differ or the write is forced. One
 * channel carries the new value, the other a pair of new and old. Most cases build a wired fixture
 * that records both channels, write values, then compare the records with what was held. The rest
 * cover the reset on enabling, channel lookup and a plain constant.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/events/SharedConstant.h"
#include "engine/events/SharedVariable.h"
#include "tests/support/TestLog.h"

namespace engine {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

/// A variable wired to both change channels, recording what they carried.
template <class T>
struct Wired {
    // Members are initialized in declaration order, so the world reference must stay above the
    // owner that is created through it.
    World& world;
    GameObject& owner = world.CreateGameObject("Listener");
    SharedVariable<T> variable;
    EventChannel<T> changed;
    EventChannel<ValuePair<T>> history;
    std::vector<T> changes;
    std::vector<ValuePair<T>> pairs;

    Wired(World& w, T initial) : world(w) {
        changed.replayBufferSize = 0;
        history.replayBufferSize = 0;
        variable.initialValue = initial;
        variable.changed = &changed;
        variable.changedWithHistory = &history;
        // Enabling loads the initial value before any handler is registered, and neither channel
        // replays, so both records start empty. The handlers capture this and the variable holds
        // pointers to sibling members, so a fixture has to stay where it was built.
        variable.OnEnable();
        changed.Register(&owner, [this](const T& v) { changes.push_back(v); });
        history.Register(&owner, [this](const ValuePair<T>& p) { pairs.push_back(p); });
    }
};

TEST(SharedVariable, WritingAnEqualIntRaisesNothingAndKeepsTheOldValue) {
    World world;
    Wired<int> w(world, 5);
    // Two writes leave 5 held and 9 as the old value. If an equal write also moved the held value
    // into the old one, OldValue() would become 5 and the check below would catch it.
    w.variable.SetValue(9);
    w.variable.SetValue(5);
    w.changes.clear();
    w.pairs.clear();
    ASSERT_EQ(w.variable.OldValue(), 9);

    EXPECT_FALSE(w.variable.SetValue(5));
    EXPECT_TRUE(w.changes.empty());
    EXPECT_TRUE(w.pairs.empty());
    EXPECT_EQ(w.variable.OldValue(), 9);

    EXPECT_TRUE(w.variable.SetValue(6));
    EXPECT_EQ(w.changes, (std::vector<int>{6}));
    ASSERT_EQ(w.pairs.size(), 1u);
    EXPECT_EQ(w.pairs[0].newValue, 6);
    EXPECT_EQ(w.pairs[0].oldValue, 5);
}

// Plain == would report NaN over NaN as a change on each write, while a bitwise comparison would
// report -0 over 0 as one. The table needs a rule that differs from both.
TEST(SharedVariable, FloatEqualityTreatsNaNAsEqualAndSignedZerosAsEqual) {
    struct Case {
        const char* name;
        float held;
        float written;
        bool changes;
    };
    const Case cases[] = {
        {"NaN over NaN", NaN, NaN, false},        {"minus zero over zero", 0.0f, -0.0f, false},
        {"NaN over a number", 1.0f, NaN, true},   {"a number over NaN", NaN, 1.0f, true},
        {"a different number", 1.0f, 1.5f, true},
    };
    World world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wired<float> w(world, c.held);
        EXPECT_EQ(w.variable.SetValue(c.written), c.changes);
        EXPECT_EQ(w.changes.size(), c.changes ? 1u : 0u);
    }
}

TEST(SharedVariable, VectorsCompareComponentsAsNumbersAndANaNComponentNeverEquals) {
    World world;
    Wired<Vector3> w(world, Vector3{1, NaN, 0});
    // Unlike a lone float, a vector holding NaN differs even from the same vector, so both writes
    // count as changes.
    EXPECT_TRUE(w.variable.SetValue(Vector3{1, NaN, 0}));
    EXPECT_TRUE(w.variable.SetValue(Vector3{1, NaN, 0}));
    EXPECT_EQ(w.changes.size(), 2u);
    Wired<Vector2> v(world, Vector2{0.0f, 2});
    EXPECT_FALSE(v.variable.SetValue(Vector2{-0.0f, 2}));
    EXPECT_TRUE(v.variable.SetValue(Vector2{0, 3}));
}

TEST(SharedVariable, StringsByCharactersAndSceneObjectsByIdentity) {
    World world;
    Wired<std::string> s(world, "abc");
    EXPECT_FALSE(s.variable.SetValue(std::string("abc")));
    EXPECT_TRUE(s.variable.SetValue(std::string("abd")));

    // Both objects carry the same name, so a comparison by name would miss the change from a to b.
    GameObject& a = world.CreateGameObject("Same");
    GameObject& b = world.CreateGameObject("Same");
    Wired<Ref<GameObject>> o(world, Ref<GameObject>(&a));
    EXPECT_FALSE(o.variable.SetValue(&a));
    EXPECT_TRUE(o.variable.SetValue(&b));
    // The variable still refers to b after this. Writing an empty reference must then count as
    // equal, since a reference to a destroyed object compares as empty.
    world.DestroyImmediate(b);
    // A destroyed object is no object.
    EXPECT_FALSE(o.variable.SetValue(Ref<GameObject>()));
}

TEST(SharedVariable, AForcedWriteOfAnEqualValueRaisesButReportsNoChange) {
    World world;
    Wired<int> w(world, 3);
    // The second argument forces the raise. The return value still answers whether the value
    // changed, and the pair carries 3 on both sides.
    EXPECT_FALSE(w.variable.SetValue(3, true));
    EXPECT_EQ(w.changes, (std::vector<int>{3}));
    ASSERT_EQ(w.pairs.size(), 1u);
    EXPECT_EQ(w.pairs[0].newValue, 3);
    EXPECT_EQ(w.pairs[0].oldValue, 3);
}

TEST(SharedVariable, TransformersRunInOrderBeforeTheComparison) {
    World world;
    Wired<int> w(world, 10);
    w.variable.transformers.push_back([](const int& v) { return v * 2; });
    w.variable.transformers.push_back([](const int& v) { return std::min(v, 10); });
    EXPECT_FALSE(w.variable.SetValue(7));  // 14, clamped to 10: equal
    // 3 doubles to 6, which the limit of 10 leaves alone. Handlers receive the transformed 6, not
    // the 3 that was written.
    EXPECT_TRUE(w.variable.SetValue(3));
    EXPECT_EQ(w.variable.Value(), 6);
    EXPECT_EQ(w.changes, (std::vector<int>{6}));
}

TEST(SharedVariable, EnablingResetsToTheInitialValueAndRaisesOnlyWhenFlagged) {
    World world;
    Wired<int> w(world, 4);
    w.variable.SetValue(8);
    w.changes.clear();
    w.pairs.clear();
    // Enabling again discards the written 8 and sets both the current and the old value to 4, so
    // no trace of the earlier run remains.
    w.variable.OnEnable();
    EXPECT_EQ(w.variable.Value(), 4);
    EXPECT_EQ(w.variable.OldValue(), 4);
    EXPECT_TRUE(w.changes.empty());

    w.variable.raiseChangeWhenEnabled = true;
    w.variable.raiseHistoryWhenEnabled = true;
    w.variable.OnEnable();
    EXPECT_EQ(w.changes, (std::vector<int>{4}));
    ASSERT_EQ(w.pairs.size(), 1u);
    EXPECT_EQ(w.pairs[0].oldValue, 4);
}

TEST(SharedVariable, EnablingWithTheFlagMakesAChangeChannelWhenItHasNone) {
    World world;
    GameObject& owner = world.CreateGameObject("Late");
    SharedVariable<int> variable;
    variable.SetName("coins");
    variable.initialValue = 12;
    variable.raiseChangeWhenEnabled = true;
    variable.OnEnable();
    ASSERT_NE(variable.Changed(), nullptr);
    int replayed = 0;
    // Registration comes after the raise, so 12 can only arrive by replay: the channel made during
    // enabling has to keep its last value for late listeners.
    variable.Changed()->Register(&owner, [&](const int& v) { replayed = v; });
    EXPECT_EQ(replayed, 12);
}

TEST(SharedVariable, GetEventAnswersTheValueAndPairKindsAndRefusesOthers) {
    World world;
    test::LogCapture log;
    Wired<int> w(world, 0);
    EXPECT_EQ(w.variable.GetEvent<EventChannel<int>>(), &w.changed);
    EXPECT_EQ(w.variable.GetEvent<EventChannel<ValuePair<int>>>(), &w.history);
    EXPECT_TRUE(log.errors().empty());
    EXPECT_EQ(w.variable.GetEvent<EventChannel<float>>(), nullptr);
    EXPECT_TRUE(log.Contains("not supported", LogLevel::Error));
    // With no channel assigned and no enabling, asking for the change channel yields null and does
    // not create one.
    SharedVariable<int> bare;
    EXPECT_EQ(bare.Changed(), nullptr);
}

TEST(SharedVariable, AHandlerThatWritesTheVariableAgainSeesItsOwnChange) {
    World world;
    Wired<int> w(world, 0);
    // The recording handler was registered first, so it logs 1 before this one writes 2 from
    // inside the raise. The outer write must not put 1 back once the nested one is done.
    w.changed.Register(&w.owner, [&](const int& v) {
        if (v == 1) w.variable.SetValue(2);
    });
    w.variable.SetValue(1);
    EXPECT_EQ(w.variable.Value(), 2);
    EXPECT_EQ(w.changes, (std::vector<int>{1, 2}));
}

TEST(SharedConstant, ReadsItsAuthoredValue) {
    SharedConstant<float> constant;
    constant.value = 2.5f;
    EXPECT_EQ(constant.Value(), 2.5f);
}

}  // namespace
}  // namespace engine
