/*
 * Checks that RegisterEventTypes fills the global type registry with channels, variables,
 * constants, lists and instancers for the value kinds, each marked as asset or component. One type
 * is then created through its registry entry to show that the entry leads to the right template
 * instance.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/events/EventKinds.h"

namespace engine {
namespace {

TEST(EventKinds, EveryKindRegistersItsTypesByFullName) {
    RegisterEventTypes();
    const TypeRegistry& registry = TypeRegistry::Global();
    struct Case {
        const char* name;
        TypeKind kind;
        bool expected;
    };
    const Case cases[] = {
        {"engine.IntEventChannel", TypeKind::Asset, true},
        {"engine.IntPairEventChannel", TypeKind::Asset, true},
        {"engine.FloatSharedVariable", TypeKind::Asset, true},
        {"engine.StringSharedConstant", TypeKind::Asset, true},
        {"engine.Vector3VariableInstancer", TypeKind::Component, true},
        {"engine.GameObjectEventChannelInstancer", TypeKind::Component, true},
        {"engine.BoolSharedValueList", TypeKind::Asset, true},
        {"engine.Vector2EventChannel", TypeKind::Asset, true},
        {"engine.VoidEventChannel", TypeKind::Asset, true},
        {"engine.VoidEventChannelInstancer", TypeKind::Component, true},
        {"engine.VoidSharedVariable", TypeKind::Asset, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TypeInfo* info = registry.Find(c.name);
        // The kind without a value has no shared variable, so its lookup must give null; the kind
        // is therefore compared only when an entry was found.
        ASSERT_EQ(info != nullptr, c.expected);
        if (info) {
            EXPECT_EQ(info->kind, c.kind);
        }
    }
    // The lookup also works without the "engine." prefix, while the created object still reports
    // its full name.
    const TypeInfo* channel = registry.Find("IntEventChannel");
    ASSERT_NE(channel, nullptr);
    auto made = channel->create();
    auto* typed = dynamic_cast<EventChannel<int>*>(made.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->replayBufferSize, 1);
    EXPECT_EQ(typed->TypeName(), "engine.IntEventChannel");
}

}  // namespace
}  // namespace engine
