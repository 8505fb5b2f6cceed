#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflector.h"

namespace ocean {

/// The screens the view stack opens by type; other screens are opened by their owners.
enum class ViewType { None = 0, IAPStoreView = 1, AquariumView = 2, PlayAquariumView = 3 };

/// One request to the view stack.
struct OpenViewSettings {
    ViewType viewType = ViewType::None;
    /// Handed to the view before it opens (the object that asked for it); may be empty.
    engine::Ref<engine::GameObject> associatedObject;
    /// Hide the view underneath instead of closing it; it comes back when this one closes.
    bool disablePrevView = false;

    void Reflect(engine::Reflector& r) {
        r.Field("viewType", viewType);
        r.Field("associatedObject", associatedObject);
        r.Field("disablePrevView", disablePrevView);
    }
};

}  // namespace ocean

ENGINE_REFLECT_ENUM(ocean::ViewType, "ocean.ViewType", {0, "None"}, {1, "IAPStoreView"}, {2, "AquariumView"},
                    {3, "PlayAquariumView"});
