#pragma once

#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/events/EventChannel.h"
#include "engine/events/SharedVariable.h"
#include "ocean/resources/ResourceTypes.h"

namespace ocean {

/// One resource type's entry of the registry.
struct ResourceVariableData {
    ResourceType resourceType = ResourceType::Oil;
    /// The amount; for a counter, its count.
    engine::Ref<engine::SharedVariable<float>> resourceValue;
    /// Raising it grants that amount.
    engine::Ref<engine::EventChannel<float>> requestAddEvent;
    engine::Ref<engine::EventChannel<float>> OnResell;
    /// Sprite names: the small and the large icon.
    std::string icon;
    std::string highResolution;
    /// A counter that is reached rather than paid: a cost on it is a threshold, never taken.
    bool isAction = false;

    void Reflect(engine::Reflector& r);
};

struct BuildingsVariableData {
    BuildingsType buildingsType = BuildingsType::SellMoneyBuilding;
    /// How many buildings of the type exist so far.
    engine::Ref<engine::SharedVariable<float>> resourceValue;
    std::string icon;
    bool isAction = false;

    void Reflect(engine::Reflector& r);
};

/// The resource registry: per resource type its amount, its grant and resell events and its icons.
class ResourcesVariables final : public engine::Asset {
public:
    std::vector<ResourceVariableData> resourceVariableDatas;
    std::vector<BuildingsVariableData> buildingsVariableData;

    /// The first entry of the type; a later duplicate is never seen. nullptr when there is none.
    /// Do not keep the pointer past the call.
    const ResourceVariableData* GetResrourceData(ResourceType type) const;

    void Reflect(engine::Reflector& r) override;
};

}  // namespace ocean
