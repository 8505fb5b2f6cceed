/*
 * Checks that the UI and input components can be looked up by full name in the global type
 * registry and created from what is found there. The registry is shared by the process, so
 * registering has to tolerate being repeated, which the test does before any lookup. Each created
 * object must report the name it was found under.
 */
#include <gtest/gtest.h>

#include "engine/input/RegisterInputTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RegisterUiTypes.h"

namespace engine {
namespace {

TEST(RegisterUiTypes, EveryUiComponentIsFoundByItsFullNameAndMade) {
    RegisterUiTypes();
    RegisterInputTypes();
    RegisterUiTypes();  // a second call changes nothing
    const char* names[] = {"engine.RectTransform",
                           "engine.Canvas",
                           "engine.CanvasGroup",
                           "engine.Image",
                           "engine.Text",
                           "engine.Button",
                           "engine.HorizontalLayoutGroup",
                           "engine.VerticalLayoutGroup",
                           "engine.GridLayoutGroup",
                           "engine.LayoutElement",
                           "engine.ContentSizeFitter",
                           "engine.HorizontalScrollSnap",
                           "engine.Mask",
                           "engine.Joystick",
                           "engine.EventSystem"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const TypeInfo* info = TypeRegistry::Global().Find(name);
        // These are assertions rather than expectations because the lines below dereference info
        // and call create.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->kind, TypeKind::Component);
        ASSERT_TRUE(info->create);
        auto made = info->create();
        EXPECT_EQ(made->TypeName(), name);
    }
    EXPECT_EQ(TypeRegistry::Global().Find<Joystick>()->shortName, "Joystick");
    // This Button belongs to no game object or world; the method lookup needs only the instance.
    Button button;
    EXPECT_NE(TypeRegistry::Global().FindMethod(button, "Press"), nullptr);
}

}  // namespace
}  // namespace engine
