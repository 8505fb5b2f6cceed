#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/SharedVariable.h"
#include "engine/render/QualitySettings.h"

namespace Quorvel::Utility {

/// Holds 60 frames per second and, the first time a sampled frame rate falls below
/// `minFrameRate`, lowers the render scale once in proportion to the shortfall.
class QV_DynamicRenderScale final : public engine::Component {
public:
    engine::Ref<engine::SharedVariable<float>> minimumRenderScale;
    engine::Ref<engine::SharedVariable<float>> minFrameRate;
    /// Frames between samples.
    int updateInterval = 5;
    /// The settings whose render scale is set; without one only the frame rate is set.
    engine::Ref<engine::QualitySettings> renderPipeline;
    float targetRenderScale = 1.0f;
    float currentRenderScale = 1.0f;
    int frameCounter = 0;
    /// Set once the scale has been lowered; from then on nothing more happens.
    bool checkFPS = false;

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
    void Update() override;

private:
    float MinimumScale() const;
};

}  // namespace Quorvel::Utility
