/*
 * Turns an oil amount into fill values for shaders or an image on every update. TankFillAnimation
 * spreads the amount over the boat's segments in list order, while TankVisualManager drives one
 * gauge, either an image or a material. Both get their ratio from FillShare. With UseMesh set,
 * TankVisualManager::Start fetches the material that its Update writes to.
 */
#include "ocean/ship/TankFillAnimation.h"

#include <algorithm>

#include "engine/reflect/Reflector.h"
#include "ocean/ship/BoatMeshHandler.h"
#include "ocean/ship/ShipTankManager.h"

namespace ocean {

float FillShare(float amount, float capacity) { return capacity > 0.0f ? amount / capacity : 0.0f; }

void TankFillAnimation::Update() {
    const engine::Transform* root = Mesh.Get();
    BoatMeshHandler* boat = BoatMeshHandler::Resolve(BoatMesh, root ? &root->gameObject() : nullptr);
    if (!boat || boat->TanksMaterials.empty()) return;
    const ShipTankManager* tank = TankManager.Get();
    // The tank manager's capacity is used only when the flag is set and the reference resolves;
    // otherwise the value reference supplies it.
    const float capacity = takeCapacityFromTank && tank ? tank->GetCapacity() : tankCapacity.Value();
    const float perSegment = capacity / static_cast<float>(boat->TanksMaterials.size());
    float left = currentOilAmount.Value();
    for (const auto& segment : boat->TanksMaterials) {
        // Each segment takes what is left, up to its equal share: a capacity of 90 over 3 segments
        // gives 30 each, so 45 of oil shows as 1, 0.5 and 0. The inner max keeps the upper bound
        // from dropping below 0 for a negative capacity, since std::clamp requires ordered bounds.
        const float held = std::clamp(left, 0.0f, std::max(perSegment, 0.0f));
        if (auto* m = segment.Get()) m->SetFloat(refId, FillShare(held, perSegment));
        left -= held;
    }
}

void TankFillAnimation::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("tankCapacity", tankCapacity);
    r.Field("currentOilAmount", currentOilAmount);
    r.Field("refId", refId);
    r.Field("Mesh", Mesh);
    r.Field("BoatMesh", BoatMesh);
    r.Field("takeCapacityFromTank", takeCapacityFromTank);
    r.Field("TankManager", TankManager);
}

void TankVisualManager::Start() {
    if (!UseMesh) return;
    // The skinned mesh comes first and the plain renderer is the fallback. With neither, or with
    // an index outside the material list, tankMaterial keeps the value it already had.
    engine::Renderer* renderer = tankMesh.Get();
    if (!renderer) renderer = meshRenderer.Get();
    if (!renderer || materialIndex < 0 || static_cast<size_t>(materialIndex) >= renderer->materialCount()) return;
    tankMaterial = renderer->GetMaterial(static_cast<size_t>(materialIndex));
}

void TankVisualManager::Update() {
    const float p = FillShare(currentOilAmount.Value(), tankCapacity.Value());
    if (!UseMesh) {
        if (auto* image = fillTankImage.Get()) image->fillAmount = p;
        return;
    }
    // With a range of 0.2 to 0.8, a tank a quarter full gives 0.35, or 0.65 when Invert is set.
    startValue = tankMaterialMin + (Invert ? 1.0f - p : p) * (tankMaterialMax - tankMaterialMin);
    if (auto* m = tankMaterial.Get()) m->SetFloat(refId, startValue);
}

void TankVisualManager::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("fillTankImage", fillTankImage);
    r.Field("tankCapacity", tankCapacity);
    r.Field("currentOilAmount", currentOilAmount);
    r.Field("UseMesh", UseMesh);
    r.Field("tankMesh", tankMesh);
    r.Field("meshRenderer", meshRenderer);
    r.Field("tankMaterial", tankMaterial);
    r.Field("materialIndex", materialIndex);
    r.Field("tankMaterialMax", tankMaterialMax);
    r.Field("tankMaterialMin", tankMaterialMin);
    r.Field("refId", refId);
    r.Field("Invert", Invert);
    r.Field("startValue", startValue);
}

}  // namespace ocean
