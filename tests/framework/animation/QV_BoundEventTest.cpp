/*
 * Checks events whose calls are stored as data: a target, a method signature and a list of typed
 * parameters. OnAfterDeserialize turns the actions into bound calls, and Invoke then runs those in
 * order. The fixture's Probe records each call as a string, so one comparison covers order, choice
 * of method and converted value. The last test looks at the parameter type alone, whose accessors
 * share storage.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "framework/animation/QV_BoundEvent.h"
#include "tests/support/TestLog.h"

namespace Quorvel::Utility {
namespace {

using Parameter = QV_BoundEventParameter;

/// Records what each named method received.
class Probe final : public engine::Component {
public:
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void TakeInt(int v) { calls.push_back("int " + std::to_string(v)); }
    void TakeFloat(float v) { calls.push_back(engine::Str("float ", v)); }
    void TakeString(std::string v) { calls.push_back("string " + v); }
    void TakeBool(bool v) { calls.push_back(v ? "bool true" : "bool false"); }
    void TakeObject(engine::Ref<engine::GameObject> v) { calls.push_back("object " + (v ? v->name() : "none")); }
    // Registered under bare names; the actions in the tests add the parameter list, as in
    // "TakeInt(int)".
    void Reflect(engine::Reflector& r) override {
        r.Method("Ping", &Probe::Ping);
        r.Method("TakeInt", &Probe::TakeInt);
        r.Method("TakeFloat", &Probe::TakeFloat);
        r.Method("TakeString", &Probe::TakeString);
        r.Method("TakeBool", &Probe::TakeBool);
        r.Method("TakeObject", &Probe::TakeObject);
    }
};

class BoundEventTest : public ::testing::Test {
protected:
    // Targets the fixture's probe; cases with another target build the action directly.
    QV_BoundEventAction Action(std::string method, std::vector<Parameter> parameters = {}) {
        return {&probe, std::move(method), std::move(parameters)};
    }
    static Parameter Make(Parameter::Type type) {
        Parameter p;
        p.type = type;
        return p;
    }

    engine::test::LogCapture log;
    // The members below are made from one another, so world, target and probe must keep this
    // order.
    engine::World w;
    engine::GameObject& target = w.CreateGameObject("Target");
    Probe& probe = target.AddComponent<Probe>();
};

TEST_F(BoundEventTest, EachArgumentKindReachesItsMethod) {
    Parameter i = Make(Parameter::Type::Int);
    i.SetIntValue(7);
    Parameter e = Make(Parameter::Type::Enum);
    // Enum values travel as integers: this one arrives at TakeInt as "int 3".
    e.SetEnumValue(3);
    Parameter f = Make(Parameter::Type::Float);
    f.SetFloatValue(2.5f);
    Parameter s = Make(Parameter::Type::String);
    s.stringValue = "hello";
    Parameter b = Make(Parameter::Type::Bool);
    b.boolValue = true;
    Parameter o = Make(Parameter::Type::ObjectReference);
    o.objectReferenceValue = &target;
    QV_BoundEvent bound;
    // Signatures use the names string and Object for the kinds that the probe takes as std::string
    // and a GameObject reference.
    bound.actions = {Action("Ping()"),
                     Action("TakeInt(int)", {i}),
                     Action("TakeInt(int)", {e}),
                     Action("TakeFloat(float)", {f}),
                     Action("TakeString(string)", {s}),
                     Action("TakeBool(bool)", {b}),
                     Action("TakeObject(Object)", {o})};
    bound.OnAfterDeserialize();
    bound.Invoke();
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"Ping", "int 7", "int 3", "float 2.5", "string hello", "bool true",
                                                     "object Target"}));
    EXPECT_TRUE(log.warnings().empty());
}

TEST_F(BoundEventTest, UnresolvedActionsStayUnbound) {
    struct Case {
        const char* name;
        QV_BoundEventAction action;
        int warnings;
    };
    Parameter one = Make(Parameter::Type::Int);
    // A signature that matches no method and a null target are passed over silently; only a
    // matching signature with the wrong number of arguments logs a warning.
    const Case cases[] = {
        {"an unknown signature", Action("Missing()"), 0},
        {"a known name with other parameter kinds", Action("TakeInt(float)", {one}), 0},
        {"too many arguments", Action("Ping()", {one}), 1},
        {"too few arguments", Action("TakeInt(int)"), 1},
        {"no target", {nullptr, "Ping()", {}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log and the probe are shared by all rows, so both are emptied to keep one row's
        // results out of the next.
        log.Clear();
        probe.calls.clear();
        QV_BoundEvent bound;
        // The good action comes second to show that an action left unbound does not stop those
        // after it.
        bound.actions = {c.action, Action("Ping()")};
        bound.OnAfterDeserialize();
        bound.Invoke();
        EXPECT_EQ(probe.calls, (std::vector<std::string>{"Ping"}));
        EXPECT_EQ(static_cast<int>(log.warnings().size()), c.warnings);
    }
}

TEST_F(BoundEventTest, BindingHappensOnceAndATargetThatDiesIsSkipped) {
    QV_BoundEvent bound;
    bound.actions = {Action("Ping()")};
    bound.Invoke();
    EXPECT_TRUE(probe.calls.empty());  // not bound yet
    bound.OnAfterDeserialize();
    // The bound call lives apart from the action list, so emptying the list afterwards still
    // leaves one Ping to run.
    bound.actions.clear();
    bound.Invoke();
    EXPECT_EQ(probe.calls.size(), 1u);
    // The probe reference must not be used after this, so what follows checks the log and not the
    // calls.
    w.DestroyImmediate(probe);
    bound.Invoke();
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(BoundEventTest, TypedAccessorsShareTheStoredVectors) {
    Parameter p;
    p.SetVector4Value({1, 2, 3, 4});
    p.SetVector2Value({5, 6});
    // Setting a shorter vector zeroes the rest: the 3 and 4 from the first call are gone.
    EXPECT_EQ(p.floatValues, (engine::Vector4{5, 6, 0, 0}));
    p.SetColorValue({0.1f, 0.2f, 0.3f, 0.4f});
    // A colour is stored as red, green, blue, alpha in x, y, z, w, so reading three components
    // drops the alpha.
    EXPECT_EQ(p.Vector3Value(), (engine::Vector3{0.1f, 0.2f, 0.3f}));
    p.SetVector3Value({7, 8, 9});
    EXPECT_EQ(p.floatValues.w, 0.0f);
    p.SetVector3IntValue({1, 2, 3});
    p.SetVector2IntValue({4, 5});
    EXPECT_EQ(p.intValues, (engine::Vector3Int{4, 5, 0}));
    // The single integer is the x of the integer vector.
    EXPECT_EQ(p.IntValue(), 4);

    struct Case {
        Parameter::Type type;
        Parameter::Value expected;
    };
    // By now the floats hold (7, 8, 9, 0) and the integers (4, 5, 0). Changing only the type picks
    // which store is read and how many components are taken; a type outside the known kinds gives
    // an empty value.
    const Case cases[] = {
        {Parameter::Type::Int, 4},
        {Parameter::Type::Enum, 4},
        {Parameter::Type::Float, 7.0f},
        {Parameter::Type::Vector2, engine::Vector2{7, 8}},
        {Parameter::Type::Vector3, engine::Vector3{7, 8, 9}},
        {Parameter::Type::Vector2Int, engine::Vector2Int{4, 5}},
        {Parameter::Type::Vector3Int, engine::Vector3Int{4, 5, 0}},
        {static_cast<Parameter::Type>(42), std::monostate{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        p.type = c.type;
        EXPECT_EQ(p.GetValue(), c.expected);
    }
}

}  // namespace
}  // namespace Quorvel::Utility
