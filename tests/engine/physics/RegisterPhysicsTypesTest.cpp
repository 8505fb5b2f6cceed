#include <gtest/gtest.h>

#include <memory>

#include "engine/content/JsonDump.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

TEST(RegisterPhysicsTypes, FullNamesCreateInstancesWithTheirAuthoredFields) {
    RegisterPhysicsTypes();
    RegisterPhysicsTypes();
    struct Case {
        const char* type;
        std::vector<const char*> fields;
    };
    const Case cases[] = {
        {"engine.BoxCollider", {"isTrigger", "center", "size"}},
        {"engine.SphereCollider", {"isTrigger", "center", "radius"}},
        {"engine.Rigidbody", {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "constraints"}},
        {"engine.BoxCollider2D", {"isTrigger", "offset", "size"}},
        {"engine.CircleCollider2D", {"isTrigger", "offset", "radius"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const TypeInfo* info = TypeRegistry::Global().Find(c.type);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->kind, TypeKind::Component);
        ASSERT_TRUE(info->create);
        std::unique_ptr<Object> made = info->create();
        nlohmann::json fields = DumpFields(*made);
        EXPECT_EQ(fields.size(), c.fields.size()) << fields.dump();
        for (const char* f : c.fields) EXPECT_TRUE(fields.contains(f)) << f;
    }
    const TypeInfo* collider = TypeRegistry::Global().Find("engine.Collider");
    ASSERT_NE(collider, nullptr);
    EXPECT_FALSE(collider->create) << "abstract";

    Rigidbody body;
    body.constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
    EXPECT_EQ(DumpFields(body)["constraints"], 116) << "unnamed combinations are written as numbers";
    body.constraints = RigidbodyConstraints::FreezeRotation;
    EXPECT_EQ(DumpFields(body)["constraints"], "FreezeRotation");
}

}  // namespace
}  // namespace engine
