#include <gtest/gtest.h>

#include <memory>

#include "engine/content/JsonDump.h"
#include "engine/nav/RegisterNavTypes.h"
#include "engine/reflect/TypeRegistry.h"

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
        ASSERT_TRUE(info->create);
        std::unique_ptr<Object> made = info->create();
        nlohmann::json fields = DumpFields(*made);
        EXPECT_EQ(fields.size(), c.fields.size()) << fields.dump();
        for (const char* f : c.fields) EXPECT_TRUE(fields.contains(f)) << f;
    }
    auto surface = TypeRegistry::Global().Find("engine.NavMeshSurface")->create();
    EXPECT_NE(TypeRegistry::Global().FindMethod(*surface, "Rebuild"), nullptr) << "scenes bind the rebuild by name";
}

}  // namespace
}  // namespace engine
