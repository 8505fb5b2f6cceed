/*
 * Checks that two ship components can be found by name in the global type registry, with a way to
 * create them.
 */
#include <gtest/gtest.h>

#include "engine/reflect/TypeRegistry.h"
#include "ocean/ship/ShipTypeRegistration.h"

namespace ocean {
namespace {

TEST(ShipTypes, EveryComponentRegistersByItsName) {
    // Called twice because repeated registration must do no harm.
    RegisterShipTypes();
    RegisterShipTypes();
    for (const char* name : {"ocean.ShipManager", "ocean.ShipMovement"}) {
        SCOPED_TRACE(name);
        const engine::TypeInfo* info = engine::TypeRegistry::Global().Find(name);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->kind, engine::TypeKind::Component);
        EXPECT_TRUE(info->create);
    }
}

}  // namespace
}  // namespace ocean
