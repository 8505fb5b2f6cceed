#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ocean/resources/ResourcesVariables.h"

namespace ocean {

/// What flies a granted resource to its HUD counter. The trail manager of the effects lives
/// above this folder, so rows reach it through this face.
class IResourceTrailPlayer {
public:
    virtual ~IResourceTrailPlayer() = default;
    virtual void PlayFX(ResourceType type) = 0;
};

/// One row of a resell or reward list.
class ResourceItemUI_Resell final : public engine::Component {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> amount;
    ResourcesToUnLockData _resourceData;
    engine::Ref<ResourcesVariables> resourcesVariables;
    /// A component that is an IResourceTrailPlayer.
    engine::Ref<engine::Component> fXUITrailManager;

    void Init(const ResourcesToUnLockData& record);
    void OnCollect();

    void Reflect(engine::Reflector& r) override;
};

}  // namespace ocean
