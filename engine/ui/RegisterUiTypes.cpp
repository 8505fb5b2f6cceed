/*
 * Fills the global type registry with the UI component types, tying each class to a fixed text
 * name.
 */
#include "engine/ui/RegisterUiTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalScrollSnap.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

// A UI component type added to the engine needs its own line here to be registered with the
// others. The names are plain strings, separate from the C++ identifiers, so renaming a class does
// not change its registered name, and changing a string breaks lookups by the old one.
void RegisterUiTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    r.Register<RectTransform>("engine.RectTransform");
    r.Register<Canvas>("engine.Canvas");
    r.Register<CanvasGroup>("engine.CanvasGroup");
    // Graphic has its own entry although RawImage and Text, which derive from it, are registered
    // as well.
    r.Register<Graphic>("engine.Graphic");
    r.Register<Image>("engine.Image");
    r.Register<RawImage>("engine.RawImage");
    r.Register<Text>("engine.Text");
    r.Register<Button>("engine.Button");
    r.Register<LayoutElement>("engine.LayoutElement");
    r.Register<LayoutGroup>("engine.LayoutGroup");
    r.Register<HorizontalOrVerticalLayoutGroup>("engine.HorizontalOrVerticalLayoutGroup");
    r.Register<HorizontalLayoutGroup>("engine.HorizontalLayoutGroup");
    r.Register<VerticalLayoutGroup>("engine.VerticalLayoutGroup");
    r.Register<GridLayoutGroup>("engine.GridLayoutGroup");
    r.Register<ContentSizeFitter>("engine.ContentSizeFitter");
    r.Register<HorizontalScrollSnap>("engine.HorizontalScrollSnap");
    r.Register<Mask>("engine.Mask");
    r.Register<Joystick>("engine.Joystick");
    r.Register<EventSystem>("engine.EventSystem");
}

}  // namespace engine
