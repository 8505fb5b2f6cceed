/*
 * Names the fields of the registry and its entries for reflection, and finds a resource's entry by
 * walking the list in order.
 */
#include "ocean/resources/ResourcesVariables.h"

namespace ocean {

void ResourceVariableData::Reflect(engine::Reflector& r) {
    r.Field("resourceType", resourceType);
    r.Field("resourceValue", resourceValue);
    r.Field("requestAddEvent", requestAddEvent);
    r.Field("OnResell", OnResell);
    r.Field("icon", icon);
    r.Field("highResolution", highResolution);
    r.Field("isAction", isAction);
}

void BuildingsVariableData::Reflect(engine::Reflector& r) {
    r.Field("buildingsType", buildingsType);
    r.Field("resourceValue", resourceValue);
    r.Field("icon", icon);
    r.Field("isAction", isAction);
}

// The result points into resourceVariableDatas itself, so adding, removing or reordering entries
// can leave it dangling. Building entries are not searched, and callers must test for nullptr.
const ResourceVariableData* ResourcesVariables::GetResrourceData(ResourceType type) const {
    for (const auto& entry : resourceVariableDatas) {
        if (entry.resourceType == type) return &entry;
    }
    return nullptr;
}

void ResourcesVariables::Reflect(engine::Reflector& r) {
    engine::Asset::Reflect(r);
    r.Field("resourceVariableDatas", resourceVariableDatas);
    r.Field("buildingsVariableData", buildingsVariableData);
}

}  // namespace ocean
