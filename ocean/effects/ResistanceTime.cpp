/*
 * Runs the warning look as two independent tweens plus an animator flag. The colour tween is
 * registered on the fill image and the material pulse is kept in the tween handle, so stopping
 * ends each by its own route. Both write through references that are checked on each call, and an
 * unwired image, animator or renderer just drops its part of the effect.
 */
#include "ocean/effects/ResistanceTime.h"

#include "engine/reflect/Reflector.h"
#include "engine/tween/Tween.h"

namespace ocean {

void ResistanceTime::Awake() {
    if (engine::MeshRenderer* renderer = areaRenderer.Get()) areaMaterial = renderer->material();
}

void ResistanceTime::SetRed(float value) {
    if (engine::Material* m = areaMaterial.Get()) m->SetFloat(RedActivation, value);
}

void ResistanceTime::StartResistanceTime() {
    if (engine::Image* image = fillImage.Get()) {
        // The duration is read once here, so a later change to the variable does not alter a
        // running fade; an unwired variable gives 0 seconds.
        const engine::SharedVariable<float>* seconds = maxResistanceTime.Get();
        engine::Ref<engine::Image> target = fillImage;
        engine::Tween::To<engine::Color>([target] { return target ? target->color : engine::Color::white(); },
                                         [target](engine::Color c) {
                                             if (engine::Image* i = target.Get()) i->color = c;
                                         },
                                         engine::Color::red(), seconds ? seconds->Value() : 0.0f)
            .SetTarget(*image);
    }
    if (engine::Animator* animator = iconAnimator.Get()) animator->SetBool(ShakeParameter, true);
    // Ends a pulse left from an earlier start, so two endless tweens never write the same material
    // value.
    tween.Kill();
    engine::Ref<ResistanceTime> self(this);
    tween = engine::Tween::Value(0.0f, 1.0f, PulseSeconds,
                                 [self](float v) {
                                     if (auto* resistance = self.Get()) resistance->SetRed(v);
                                 })
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetLink(*this);
}

void ResistanceTime::StopResistanceTime() {
    if (engine::Image* image = fillImage.Get()) {
        // The fade is killed before the colour is reset; a live tween would paint over the white
        // on its next step.
        engine::Tween::Kill(*image);
        image->color = engine::Color::white();
    }
    if (engine::Animator* animator = iconAnimator.Get()) animator->SetBool(ShakeParameter, false);
    tween.Kill();
    SetRed(0.0f);
}

void ResistanceTime::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("maxResistanceTime", maxResistanceTime);
    r.Field("currentResistanceTime", currentResistanceTime);
    r.Field("fillImage", fillImage);
    r.Field("iconAnimator", iconAnimator);
    r.Field("areaRenderer", areaRenderer);
    r.Method("StartResistanceTime", &ResistanceTime::StartResistanceTime);
    r.Method("StopResistanceTime", &ResistanceTime::StopResistanceTime);
}

}  // namespace ocean
