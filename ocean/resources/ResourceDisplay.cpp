/*
 * Fills in one requirement's icon and amount at each Init call and follows no balance, so a
 * changed cost needs another Init.
 */
#include "ocean/resources/ResourceDisplay.h"

#include <charconv>

namespace ocean {

namespace {
/// The shortest text that reads back as the same float, without grouping or units.
std::string PlainDecimal(float value) {
    // A sign, nine digits, a point and an exponent come to about 15 characters, so 32 hold any
    // float and the conversion cannot run out of room.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    // to_chars writes no terminator, so the end pointer sets the length.
    return std::string(buffer, result.ptr);
}
}  // namespace

void ResourceDisplay::Init(const ResourcesToUnLockData& requirement) {
    const ResourcesVariables* registry = resourcesVariables.Get();
    const ResourceVariableData* entry = registry ? registry->GetResrourceData(requirement.resourceType) : nullptr;
    if (auto* image = icon.Get())
        image->sprite = entry ? (useHighResolution ? entry->highResolution : entry->icon) : "";
    if (auto* label = resourceCount.Get()) label->text = PlainDecimal(requirement.resourceCount);
}

void ResourceDisplay::Reflect(engine::Reflector& r) {
    engine::Component::Reflect(r);
    r.Field("icon", icon);
    r.Field("resourceCount", resourceCount);
    r.Field("resourcesVariables", resourcesVariables);
    r.Field("useHighResolution", useHighResolution);
}

}  // namespace ocean
