/*
 * Maps the oil left to shader values and an optional percentage text, every frame. Awake fixes the
 * lower limit, init picks the renderer's material, and Update writes to that material and to the
 * ground material. init needs meshRenderer set first, and AddMaterial replaces the ground material
 * rather than adding to a list.
 */
#include "ocean/oil/OilTracerFillAmount.h"

#include <string>

#include "engine/reflect/Reflector.h"

namespace ocean {

void OilTracerFillAmount::Awake() {
    if (usePercentageText) {
        const float capacity = tankCapacity.Value();
        // A capacity of 100 with a share of 0.75 gives a limit of 25. It is computed once, so
        // later changes to either input do not move it.
        lowerValue = capacity - capacity * percentageToDestory.Value();
    }
}

void OilTracerFillAmount::init() {
    engine::Renderer* renderer = meshRenderer.Get();
    // A negative or too large index leaves tankMaterial as it was.
    if (!renderer || materialIndex < 0 || static_cast<size_t>(materialIndex) >= renderer->materialCount()) return;
    tankMaterial = renderer->GetMaterial(static_cast<size_t>(materialIndex));
}

void OilTracerFillAmount::AddMaterial(engine::Ref<engine::Material> material) { groundMaterial = {material}; }

float OilTracerFillAmount::GetPercentage() const {
    const float capacity = tankCapacity.Value();
    const float current = currentOilAmount.Value();
    // With capacity 100 and limit 25, an amount of 40 gives 1 - 15/75, or 80 percent. Below the
    // limit the result goes over 100.
    return (1.0f - (current - lowerValue) / (capacity - lowerValue)) * 100.0f;
}

void OilTracerFillAmount::Update() {
    const float capacity = tankCapacity.Value();
    float f = capacity != 0.0f ? currentOilAmount.Value() / capacity : 0.0f;
    if (Invert) f = 1.0f - f;
    // With a minimum of 0.2, a maximum of 0.6 and f at 0.25, v is 0.3, and the ground material
    // then gets 0.7.
    const float v = tankMaterialMin + f * (tankMaterialMax - tankMaterialMin);
    if (auto* material = tankMaterial.Get()) material->SetFloat(refId, v);
    startValue = v;
    for (const auto& ground : groundMaterial) {
        if (auto* material = ground.Get()) material->SetFloat(refId1, 1.0f - v);
    }
    if (usePercentageText) {
        // The cast cuts off the fraction, so 99.9 still reads 99%.
        if (auto* text = percentageText.Get()) text->text = std::to_string(static_cast<int>(GetPercentage())) + "%";
    }
}

void OilTracerFillAmount::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("tankCapacity", tankCapacity);
    r.Field("currentOilAmount", currentOilAmount);
    r.Field("percentageToDestory", percentageToDestory);
    r.Field("meshRenderer", meshRenderer);
    r.Field("tankMaterial", tankMaterial);
    r.Field("groundMaterial", groundMaterial);
    r.Field("materialIndex", materialIndex);
    r.Field("tankMaterialMax", tankMaterialMax);
    r.Field("tankMaterialMin", tankMaterialMin);
    r.Field("refId", refId);
    r.Field("refId1", refId1);
    r.Field("Invert", Invert);
    r.Field("startValue", startValue);
    r.Field("percentageText", percentageText);
    r.Field("usePercentageText", usePercentageText);
    r.Field("lowerValue", lowerValue);
    r.Method("init", &OilTracerFillAmount::init);
}

}  // namespace ocean
