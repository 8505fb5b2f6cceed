/*
 * Registers the navigation types, then looks each one up by full name in the global registry,
 * builds an instance and compares its reflected field names with the expected list. A second
 * lookup checks that a surface exposes its rebuild method by name.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/nav/RegisterNavTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/engine/physics/FieldNames.h"

namespace engine {
namespace {

TEST(RegisterNavTypes, FullNamesCreateInstancesWithTheirAuthoredFields) {
    RegisterNavTypes();
    struct Case {
        const char* type;
        std::vector<const char*> fields;
    };
    const Case cases[] = {
        {"engine.NavMeshSurface", {"center", "size", "cellSize", "agentRadius"}},
        {"engine.NavMeshAgent", {"speed", "angularSpeed", "acceleration", "stoppingDistance"}},
        {"engine.NavMeshObstacle", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const TypeInfo* info = TypeRegistry::Global().Find(c.type);
        ASSERT_NE(info, nullptr);
        // A type can be registered without a factory, so this must hold before create is called.
        ASSERT_TRUE(info->create);
        std::unique_ptr<Object> made = info->create();
        auto fields = test::FieldNames::Of(*made);
        // Comparing sizes as well as names makes an extra, unlisted field fail too, and proves
        // that the obstacle reflects none.
        EXPECT_EQ(fields.size(), c.fields.size());
        for (const char* f : c.fields) EXPECT_EQ(fields.count(f), 1u) << f;
    }
    auto surface = TypeRegistry::Global().Find("engine.NavMeshSurface")->create();
    EXPECT_NE(TypeRegistry::Global().FindMethod(*surface, "Rebuild"), nullptr) << "scenes bind the rebuild by name";
}

}  // namespace
}  // namespace engine
