/*
 * Checks that methods, types and enum values can be reached by name at run time. Test components
 * publish their methods in Reflect, RegisterTypes puts them into the global TypeRegistry, and
 * InvokeMethod, ActionList and SendMessage then call them by text. The components write down each
 * call, so a test can see which method ran and with which argument. Types have to be registered
 * before a test looks them up, which is why the tests that use them call RegisterTypes first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/reflect/ActionList.h"
#include "engine/reflect/Reflector.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/support/TestLog.h"

namespace engine {
namespace {

// The values leave a gap at 1, so a lookup that used the position in the list instead of the value
// would give a wrong result for High.
enum class Gear { Low = 0, High = 2 };

}  // namespace
}  // namespace engine

// Used at global scope with a qualified name. engine::Gear still finds the enum inside the unnamed
// namespace, because its members are visible in the enclosing one.
ENGINE_REFLECT_ENUM(engine::Gear, "Gear", {0, "Low"}, {2, "High"});

namespace engine {
namespace {

// Records every call as text. Each method takes a different kind of argument, from none to an
// object reference, so one component serves to test all the conversions.
class Winch : public Component {
public:
    std::vector<std::string> calls;
    // Pairs each public name with a member function. InvokeMethod finds only what is listed here;
    // any other name ends in a warning and no call.
    void Reflect(Reflector& r) override {
        r.Method("Pull", &Winch::Pull);
        r.Method("Count", &Winch::Count);
        r.Method("Speed", &Winch::Speed);
        r.Method("Flag", &Winch::Flag);
        r.Method("Label", &Winch::Label);
        r.Method("Hook", &Winch::Hook);
    }
    void Pull() { calls.push_back("Pull"); }
    void Count(int n) { calls.push_back("Count " + std::to_string(n)); }
    // Tenths as a whole number keep the text short and exact: 1.5 becomes 15, and an integer 2
    // passed as a float becomes 20.
    void Speed(float f) { calls.push_back("Speed " + std::to_string(static_cast<int>(f * 10))); }
    void Flag(bool b) { calls.push_back(b ? "Flag on" : "Flag off"); }
    void Label(std::string s) { calls.push_back("Label " + s); }
    void Hook(Ref<Winch> w) { calls.push_back(w.Get() == this ? "Hook self" : "Hook other"); }
};

// Replaces one reflected method of its base and inherits the rest. Pull is not virtual, so the
// replacement exists only for calls by name; a direct call to Pull still runs the base version.
class HeavyWinch final : public Winch {
public:
    void Reflect(Reflector& r) override {
        // The base lists its methods first, and the Pull added after it takes the place of the
        // earlier entry.
        Winch::Reflect(r);
        r.Method("Pull", &HeavyWinch::PullHard);
    }
    void PullHard() { calls.push_back("PullHard"); }
};

// The pure virtual method makes it impossible to construct, which gives the registry a type that
// it can describe but not create.
class Abstract : public Component {
public:
    virtual void Spin() = 0;
};

// Called by many tests in one process although the registry is global. Repeating it is harmless,
// since registering a known type under the same name returns the existing entry.
void RegisterTypes() {
    TypeRegistry& t = TypeRegistry::Global();
    t.Register<Winch>("reflecttest.Winch");
    t.Register<HeavyWinch>("reflecttest.HeavyWinch");
    t.Register<Abstract>("reflecttest.Abstract");
}

TEST(TypeRegistry, FindsByFullNameShortNameAndType) {
    RegisterTypes();
    TypeRegistry& t = TypeRegistry::Global();
    const TypeInfo* winch = t.Find("reflecttest.Winch");
    ASSERT_NE(winch, nullptr);
    EXPECT_EQ(winch->shortName, "Winch");
    EXPECT_EQ(winch->kind, TypeKind::Component);
    // The same pointer is expected, not just equal contents: lookups by name and by type lead to
    // one shared entry.
    EXPECT_EQ(t.Find<Winch>(), winch);
    EXPECT_EQ(t.Find("HeavyWinch"), t.Find<HeavyWinch>());
    EXPECT_TRUE(winch->create);
    EXPECT_FALSE(t.Find<Abstract>()->create) << "an abstract type has no factory";
    // The factory returns the base type Object, owned by the caller and attached to no world. The
    // base's isInstance accepts the derived object, while TypeName still reports the derived type.
    std::unique_ptr<Object> made = t.Find<HeavyWinch>()->create();
    EXPECT_TRUE(winch->isInstance(*made));
    EXPECT_EQ(made->TypeName(), "reflecttest.HeavyWinch");
}

// The first registration wins in both directions: the same type again is accepted quietly, and a
// different type under a taken name is reported as an error while the name keeps its old meaning.
TEST(TypeRegistry, RegisteringTwiceKeepsTheFirstAndRefusesATakenName) {
    RegisterTypes();
    test::LogCapture log;
    TypeRegistry& t = TypeRegistry::Global();
    EXPECT_EQ(&t.Register<Winch>("reflecttest.Winch"), t.Find<Winch>());
    class Other : public Component {};
    t.Register<Other>("reflecttest.Winch");
    EXPECT_TRUE(log.Contains("registered twice", LogLevel::Error));
    EXPECT_EQ(t.Find("reflecttest.Winch"), t.Find<Winch>());
}

TEST(TypeRegistry, DerivedMethodReplacesTheBaseOneOfTheSameName) {
    RegisterTypes();
    World world;
    auto& heavy = world.CreateGameObject("Crane").AddComponent<HeavyWinch>();
    EXPECT_TRUE(InvokeMethod(heavy, "Pull"));
    // One entry only, so the base method was replaced and not run in addition.
    EXPECT_EQ(heavy.calls, (std::vector<std::string>{"PullHard"}));
}

// An integer is accepted where a float is wanted, but not where a bool is wanted, and a string is
// not parsed into a number. A refused call returns false, runs nothing and logs a warning.
TEST(InvokeMethod, PassesEachArgumentKindAndRefusesMismatches) {
    RegisterTypes();
    test::LogCapture log;
    World world;
    auto& w = world.CreateGameObject("Crane").AddComponent<Winch>();
    struct Case {
        const char* method;
        MethodArg arg;
        bool called;
        const char* call;
    };
    const Case cases[] = {
        {"Pull", {}, true, "Pull"},
        {"Count", 3, true, "Count 3"},
        {"Speed", 1.5f, true, "Speed 15"},
        {"Speed", 2, true, "Speed 20"},
        {"Flag", true, true, "Flag on"},
        {"Label", std::string("tow"), true, "Label tow"},
        {"Hook", Ref<Object>(&w), true, "Hook self"},
        {"Count", std::string("x"), false, nullptr},
        {"Flag", 1, false, nullptr},
        {"Missing", {}, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        w.calls.clear();
        EXPECT_EQ(InvokeMethod(w, c.method, c.arg), c.called);
        if (c.call) {
            EXPECT_EQ(w.calls, std::vector<std::string>{c.call});
        } else {
            EXPECT_TRUE(w.calls.empty());
        }
    }
    // The capture spans the whole table: one unknown name, and two mismatches from the string
    // given to Count and the integer given to Flag.
    EXPECT_EQ(log.Count("No method 'Missing'", LogLevel::Warning), 1);
    EXPECT_EQ(log.Count("does not take that argument", LogLevel::Warning), 2);
}

// A value without a name is written as its number, and a failed lookup by name leaves the output
// variable as it was, so g is still High at the end.
TEST(Enums, NamesAndValuesBothWays) {
    EXPECT_EQ(EnumName(Gear::High), "High");
    EXPECT_EQ(EnumName(static_cast<Gear>(5)), "5");
    Gear g = Gear::Low;
    EXPECT_TRUE(EnumFromName("High", g));
    EXPECT_EQ(g, Gear::High);
    EXPECT_FALSE(EnumFromName("Middle", g));
    EXPECT_EQ(g, Gear::High);
    EXPECT_EQ(EnumInfoOf<Gear>().typeName, "Gear");
}

// The log capture is declared before the world, so it is constructed first and destroyed last, and
// messages from the world's own setup and teardown fall within its lifetime.
class ActionListTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTypes(); }
    test::LogCapture log;
    World world;
};

TEST_F(ActionListTest, CallsBindingsInOrderThenListeners) {
    GameObject& crane = world.CreateGameObject("Crane");
    auto& a = crane.AddComponent<Winch>();
    auto& b = world.CreateGameObject("Other").AddComponent<Winch>();
    std::vector<std::string> order;
    ActionList list;
    // The last field says whether the stored argument is used. Here the stored 1 is passed
    // although the list is invoked with 4.
    list.bindings.push_back({Ref<Object>(&a), "Count", 1, true});
    list.bindings.push_back({Ref<Object>(&b), "Speed", {}, false});
    // std::get<int> throws if the value holds another type, so this listener relies on the list
    // being invoked with an int.
    list.AddListener([&](const MethodArg& v) { order.push_back("listener " + std::to_string(std::get<int>(v))); });
    list.Invoke(MethodArg(4));
    EXPECT_EQ(a.calls, std::vector<std::string>{"Count 1"}) << "a constant argument wins over the invoked value";
    EXPECT_EQ(b.calls, std::vector<std::string>{"Speed 40"}) << "without one, the invoked value is passed";
    EXPECT_EQ(order, std::vector<std::string>{"listener 4"});
}

// Bindings and listeners hold weak references, so destroying a target needs no clean-up in the
// list. A dead target is passed over without an error, and the bindings after it still run.
TEST_F(ActionListTest, SkipsBindingsWhoseTargetDiedAndDropsListenersWhoseOwnerDied) {
    GameObject& gone = world.CreateGameObject("Gone");
    auto& doomed = gone.AddComponent<Winch>();
    auto& kept = world.CreateGameObject("Kept").AddComponent<Winch>();
    int heard = 0;
    ActionList list;
    list.bindings.push_back({Ref<Object>(&doomed), "Pull", {}, false});
    list.bindings.push_back({Ref<Object>(&kept), "Pull", {}, false});
    // The second argument ties the listener to an owner. It captures only the counter, so without
    // the owner it would still be called after the object is gone.
    list.AddListener([&heard] { ++heard; }, Ref<Object>(&doomed));
    world.DestroyImmediate(gone);
    list.Invoke();
    EXPECT_EQ(kept.calls, std::vector<std::string>{"Pull"});
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(list.listenerCount(), 0u);
    EXPECT_TRUE(log.errors().empty());
}

// With a GameObject as target, a method name goes to each component that has it, and each uses its
// own version: Pull on one, PullHard on the other. SetActive acts on the object itself and takes
// its stored false.
TEST_F(ActionListTest, ObjectTargetsTakeSetActiveAndSendMessage) {
    GameObject& crane = world.CreateGameObject("Crane");
    auto& first = crane.AddComponent<Winch>();
    auto& second = crane.AddComponent<HeavyWinch>();
    ActionList list;
    list.bindings.push_back({Ref<Object>(&crane), "Pull", {}, false});
    list.bindings.push_back({Ref<Object>(&crane), "SetActive", false, true});
    list.Invoke();
    EXPECT_EQ(first.calls, std::vector<std::string>{"Pull"});
    EXPECT_EQ(second.calls, std::vector<std::string>{"PullHard"});
    EXPECT_FALSE(crane.activeSelf());
}

TEST(SendMessage, CallsEveryComponentWithTheMethodAndCountsThem) {
    RegisterTypes();
    World world;
    GameObject& crane = world.CreateGameObject("Crane");
    auto& a = crane.AddComponent<Winch>();
    auto& b = crane.AddComponent<Winch>();
    EXPECT_EQ(crane.SendMessage("Pull"), 2);
    // Count takes an int, so it is neither called nor counted; the sizes checked below stay at 1
    // from Pull.
    EXPECT_EQ(crane.SendMessage("Count"), 0) << "methods that need an argument are not sent";
    EXPECT_EQ(crane.SendMessage("Nothing"), 0);
    EXPECT_EQ(a.calls.size(), 1u);
    EXPECT_EQ(b.calls.size(), 1u);
}

}  // namespace
}  // namespace engine
