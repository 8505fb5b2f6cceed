/*
 * Shows one reward record and, on request, starts the flight effect for its resource. Init keeps a
 * copy of the record so that OnCollect, which takes no argument, still knows the type. No balance
 * changes here.
 */
#include "ocean/resources/ResourceItemUI_Resell.h"

#include "engine/core/Log.h"
#include "framework/format/QV_KiloFormat.h"

namespace ocean {

void ResourceItemUI_Resell::Init(const ResourcesToUnLockData& record) {
    _resourceData = record;
    const ResourcesVariables* registry = resourcesVariables.Get();
    const ResourceVariableData* entry = registry ? registry->GetResrourceData(record.resourceType) : nullptr;
    if (auto* image = icon.Get()) image->sprite = entry ? entry->icon : "";
    if (auto* label = amount.Get()) {
        // The count is cut, not rounded, so 2.9 reaches the formatter as 2.
        label->text = Quorvel::Utility::QV_KiloFormat::FormatNumber(WholeAmount(record.resourceCount));
    }
}

void ResourceItemUI_Resell::OnCollect() {
    // The cast gives null both for an unassigned reference and for a component without the
    // interface, so one test covers both.
    auto* trail = dynamic_cast<IResourceTrailPlayer*>(fXUITrailManager.Get());
    if (!trail) {
        engine::Log::Warning(
            engine::Str("ResourceItemUI_Resell on '", gameObject().name(), "': no trail manager to fly the reward"));
        return;
    }
    trail->PlayFX(_resourceData.resourceType);
}

void ResourceItemUI_Resell::Reflect(engine::Reflector& r) {
    engine::Component::Reflect(r);
    r.Field("icon", icon);
    r.Field("amount", amount);
    r.Field("_resourceData", _resourceData);
    r.Field("resourcesVariables", resourcesVariables);
    r.Field("fXUITrailManager", fXUITrailManager);
    r.Method("OnCollect", &ResourceItemUI_Resell::OnCollect);
}

}  // namespace ocean
