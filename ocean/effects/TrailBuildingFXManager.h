#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/events/EventChannel.h"
#include "ocean/resources/ResourceTypes.h"

namespace ocean {

/// A building's end of the resource trail: it asks the world trail manager to fly its
/// resource from here to the HUD.
class TrailBuildingFXManager final : public engine::Component {
public:
    ResourceType resourceType = ResourceType::Oil;
    engine::Ref<engine::EventChannel<engine::Ref<engine::GameObject>>> requestShowTrail;

    /// Stores the type and raises requestShowTrail with this building's object.
    void ShowTrail(ResourceType type);

    void Reflect(engine::Reflector& r) override;
};

}  // namespace ocean
