#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenHandle.h"

namespace ocean {

/// Pulses a liquid shader's integer "_" back and forth, held at 0 while the liquid level
/// ("Liquid_Level_Ref") is at most 0.1.
class LiquidAnimation final : public engine::Component {
public:
    static constexpr const char* PulseProperty = "_";
    static constexpr const char* LiquidLevel = "Liquid_Level_Ref";
    static constexpr float EmptyLevel = 0.1f;

    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<engine::Material> liquidMaterial;
    /// Seconds of one way.
    float speed = 1.0f;
    int endValue = 0;
    int start = 0;
    int materialIndex = 0;

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::TweenHandle pulse;
};

}  // namespace ocean
