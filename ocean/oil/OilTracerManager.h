#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/events/SharedVariable.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "ocean/oil/OilAreaBase.h"
#include "ocean/oil/OilTracerFillAmount.h"

namespace ocean {

/// An oil slick: loses what the drill takes, keeps its rest under its id across runs and runs
/// out once, when it is empty or its drainable share is gone.
class OilTracerManager final : public OilAreaBase {
public:
    /// The slick's GUID, given by its oil area; the key of its saved rest.
    std::string Id;
    engine::Ref<engine::SharedVariable<float>> percentageToDestroy;
    /// The amount at its first frame.
    float totalAmount = 0.0f;
    /// The fill display found among its children before the first frame.
    engine::Ref<OilTracerFillAmount> tankAMount;
    /// The display whose percentage ends the slick.
    engine::Ref<OilTracerFillAmount> oilTracerFillAmount;
    engine::Ref<engine::Renderer> oilStainMeshRenderer;
    std::vector<engine::Ref<engine::Material>> variants;
    engine::Ref<engine::Collider> oilTracerCollider;

    /// Called by its oil area once Id is set.
    void InitData();
    void EnableCollider(bool value);

    void DecreaseOilByAmount(float amount) override;
    void OnRunOutOfOil() override;
    void OnStop() override;

    /// Whether the run-out step has run in this life of the slick.
    bool hasRunOut() const { return ranOut; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    bool DrainedShareIsGone() const;

    bool ranOut = false;
};

}  // namespace ocean
