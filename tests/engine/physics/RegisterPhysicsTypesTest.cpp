/*
 * Checks that the physics types can be found by full name, are registered as components and
 * reflect exactly the expected fields. Each concrete type is built through its registered factory
 * and read with FieldNames. The abstract collider base must be registered but have no factory. The
 * last part checks how the constraints flags are named.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/engine/physics/FieldNames.h"

namespace engine {
namespace {

TEST(RegisterPhysicsTypes, FullNamesCreateInstancesWithTheirAuthoredFields) {
    RegisterPhysicsTypes();
    // The second call checks that registering again does no harm to the lookups below.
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
        auto fields = test::FieldNames::Of(*made);
        // Together with the check by name this demands the exact set: a missing field and an
        // additional one both fail.
        EXPECT_EQ(fields.size(), c.fields.size());
        for (const char* f : c.fields) EXPECT_EQ(fields.count(f), 1u) << f;
    }
    const TypeInfo* collider = TypeRegistry::Global().Find("engine.Collider");
    ASSERT_NE(collider, nullptr);
    EXPECT_FALSE(collider->create) << "abstract";

    Rigidbody body;
    body.constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
    // The combination has no name in the enum's table, so FieldNames falls back to the decimal
    // value of the combined flags.
    EXPECT_EQ(test::FieldNames::Of(body)["constraints"], "116") << "unnamed combinations are written as numbers";
    body.constraints = RigidbodyConstraints::FreezeRotation;
    EXPECT_EQ(test::FieldNames::Of(body)["constraints"], "FreezeRotation");
}

}  // namespace
}  // namespace engine
