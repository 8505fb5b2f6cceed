#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/SharedReference.h"
#include "engine/events/SharedVariable.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"

namespace ocean {

/// The warning look while a resistance runs out: the bar turns red over the time allowed,
/// the icon shakes and the area's material pulses red.
class ResistanceTime final : public engine::Component {
public:
    static constexpr const char* ShakeParameter = "Shake";
    static constexpr const char* RedActivation = "Red_Activation_Ref";
    /// Seconds of one way of the red pulse.
    static constexpr float PulseSeconds = 1.0f;

    /// Seconds.
    engine::Ref<engine::SharedVariable<float>> maxResistanceTime;
    engine::SharedReference<float> currentResistanceTime;
    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::Animator> iconAnimator;
    engine::Ref<engine::MeshRenderer> areaRenderer;
    /// The area renderer's first material instance, taken when created.
    engine::Ref<engine::Material> areaMaterial;
    engine::TweenHandle tween;

    void StartResistanceTime();
    void StopResistanceTime();

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;

private:
    void SetRed(float value);
};

}  // namespace ocean
