/*
 * Enters the view, widget and manager classes in the global type registry, each under a fixed
 * string name, so that they can be referred to by name instead of by C++ type. The base class is
 * registered beside SettingsView, as it can serve as a plain view by itself.
 */
#include "ocean/views/ViewTypeRegistration.h"

#include "engine/reflect/TypeRegistry.h"
#include "ocean/views/MiniGameUITransition.h"
#include "ocean/views/UI3DManager.h"
#include "ocean/views/UIButtonManager.h"
#include "ocean/views/UIPauseMenuReload.h"
#include "ocean/views/UIPointer.h"
#include "ocean/views/UIViewBase.h"
#include "ocean/views/UIViewsManager.h"

namespace ocean {

void RegisterViewTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Global();
    // The string is separate from the class name: renaming a class in C++ leaves its registered
    // name as it is.
    r.Register<UIViewBase>("ocean.UIViewBase");
    r.Register<SettingsView>("ocean.SettingsView");
    r.Register<UIViewsManager>("ocean.UIViewsManager");
    r.Register<UIButtonManager>("ocean.UIButtonManager");
    r.Register<UIButtonManagerWithDiscount>("ocean.UIButtonManagerWithDiscount");
    r.Register<UIPointer>("ocean.UIPointer");
    r.Register<UI3DManager>("ocean.UI3DManager");
    r.Register<UI3DHandler>("ocean.UI3DHandler");
    r.Register<UIPauseMenuReload>("ocean.UIPauseMenuReload");
    r.Register<MiniGameUITransition>("ocean.MiniGameUITransition");
}

}  // namespace ocean
