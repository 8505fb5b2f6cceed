/*
 * Stores the resource type before raising the request, because the channel carries only the
 * building's object and the receiver reads the type from this component.
 */
#include "ocean/effects/TrailBuildingFXManager.h"

#include "engine/reflect/Reflector.h"

namespace ocean {

void TrailBuildingFXManager::ShowTrail(ResourceType type) {
    resourceType = type;
    if (auto* channel = requestShowTrail.Get()) channel->Raise(engine::Ref<engine::GameObject>(&gameObject()));
}

void TrailBuildingFXManager::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("resourceType", resourceType);
    r.Field("requestShowTrail", requestShowTrail);
}

}  // namespace ocean
