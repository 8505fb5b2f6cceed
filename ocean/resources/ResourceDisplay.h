/*
 * Holds a widget that looks a requirement up in the resource registry and shows it once Init is
 * called.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ocean/resources/ResourcesVariables.h"

namespace ocean {

/// The icon and amount of one requirement.
class ResourceDisplay final : public engine::Component {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> resourceCount;
    engine::Ref<ResourcesVariables> resourcesVariables;
    // Chooses the entry's highResolution sprite over its icon. It is read during Init, so a later
    // change has no effect until the next call.
    bool useHighResolution = false;

    void Init(const ResourcesToUnLockData& requirement);

    void Reflect(engine::Reflector& r) override;
};

}  // namespace ocean
