#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "framework/events/QV_ValueReference.h"

namespace ocean {

/// A slick's fill display: drives the stain's shader from the amount left and tells how much
/// of the drainable share is gone.
class OilTracerFillAmount final : public engine::Component {
public:
    /// The slick's full amount.
    Quorvel::Utility::Events::QV_FloatValueReference tankCapacity;
    Quorvel::Utility::Events::QV_FloatValueReference currentOilAmount;
    /// The share, 0 to 1, that may be drained before the slick ends.
    Quorvel::Utility::Events::QV_FloatValueReference percentageToDestory;
    engine::Ref<engine::Renderer> meshRenderer;
    /// The renderer's own material at materialIndex.
    engine::Ref<engine::Material> tankMaterial;
    std::vector<engine::Ref<engine::Material>> groundMaterial;
    int materialIndex = 0;
    float tankMaterialMax = 1.0f;
    float tankMaterialMin = 0.0f;
    std::string refId;
    std::string refId1;
    bool Invert = false;
    /// The display value last written.
    float startValue = 0.0f;
    engine::Ref<engine::Text> percentageText;
    bool usePercentageText = false;
    /// The amount at which the slick ends; 0 unless usePercentageText.
    float lowerValue = 0.0f;

    void AddMaterial(engine::Ref<engine::Material> material);
    /// Takes tankMaterial from meshRenderer's own materials.
    void init();
    /// 0 for a full slick, 100 once the amount reaches lowerValue.
    float GetPercentage() const;

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace ocean
