/*
 * Checks that registration puts each listed view type into the global type registry as a
 * component, under the full name that content uses.
 */
#include <gtest/gtest.h>

#include "engine/reflect/TypeRegistry.h"
#include "ocean/views/ViewTypeRegistration.h"

namespace ocean {
namespace {

TEST(ViewTypeRegistration, RegistersUnderFullNames) {
    RegisterViewTypes();
    for (const char* name : {"ocean.UIViewBase", "ocean.SettingsView", "ocean.UIViewsManager", "ocean.UIButtonManager",
                             "ocean.UIButtonManagerWithDiscount", "ocean.UIPointer", "ocean.UI3DManager",
                             "ocean.UI3DHandler", "ocean.UIPauseMenuReload", "ocean.MiniGameUITransition"}) {
        SCOPED_TRACE(name);
        const engine::TypeInfo* info = engine::TypeRegistry::Global().Find(name);
        // Stops the whole test at the first missing name, because the next line reads through the
        // pointer.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->kind, engine::TypeKind::Component);
    }
}

}  // namespace
}  // namespace ocean
