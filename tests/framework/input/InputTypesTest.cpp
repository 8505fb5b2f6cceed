/*
 * Checks the bit arithmetic of the action flag helpers, and that registration makes the input
 * components creatable by type name.
 */
#include <gtest/gtest.h>

#include "engine/reflect/TypeRegistry.h"
#include "framework/input/InputTypeRegistration.h"
#include "framework/input/InputTypes.h"

namespace Quorvel::Utility {
namespace {

TEST(Extension, FlagHelpersOfBothActionEnums) {
    using H = HorizontalAction;
    using V = VerticalAction;
    // The two flags combine to 10, and toggling JoyStick on adds 32, hence the 42 below.
    const H lr = Extension::SetFlag(H::AlwaysLeft, H::RightOnTouchDown);
    EXPECT_EQ(static_cast<int>(lr), 10);
    EXPECT_TRUE(Extension::HasFlag(lr, H::AlwaysLeft));
    EXPECT_FALSE(Extension::HasFlag(lr, Extension::SetFlag(H::AlwaysLeft, H::JoyStick))) << "every bit must be in";
    EXPECT_EQ(Extension::UnsetFlag(lr, H::AlwaysLeft), H::RightOnTouchDown);
    EXPECT_EQ(Extension::ToogleFlag(lr, H::JoyStick), static_cast<H>(42));
    EXPECT_EQ(Extension::ToogleFlag(V::JoyStick, V::JoyStick), V::None);
    // None asks for no bits, so any value has it.
    EXPECT_TRUE(Extension::HasFlag(V::ForwardOnTouchDown, V::None));
}

TEST(RegisterInputTypes, EveryComponentIsFoundByItsNameAndMade) {
    RegisterInputTypes();
    // The second call is deliberate: registering again must do no harm, since fixtures elsewhere
    // register once per instance.
    RegisterInputTypes();
    for (const char* name : {"InputHandler", "InputManager", "JoystickManager", "JoystickHandler", "MovementDetector",
                             "SwipeDetector", "InputManager_PlayerMovementTest", "engine.SwipeDataEventChannel"}) {
        SCOPED_TRACE(name);
        const engine::TypeInfo* info = engine::TypeRegistry::Global().Find(name);
        ASSERT_NE(info, nullptr);
        ASSERT_TRUE(info->create);
        // The created object must report the very name it was looked up by.
        EXPECT_EQ(info->create()->TypeName(), name);
    }
}

}  // namespace
}  // namespace Quorvel::Utility
