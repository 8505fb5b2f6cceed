/*
 * Animates a vignette value on a mesh's material: it fades in, raises an event, waits, fades out
 * and raises a second event. SetData chooses the material and mesh size for a mini-game type, and
 * FadeIn starts the cycle, whose first half schedules FadeOut when it completes. Both halves run
 * through Fade, which works on the material held in meshMaterial at that moment, so SetData
 * belongs before FadeIn.
 */
#include "ocean/views/MiniGameUITransition.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace ocean {

namespace {
float Read(const engine::Ref<engine::SharedVariable<float>>& variable) {
    auto* v = variable.Get();
    return v ? v->Value() : 0.0f;
}
}  // namespace

void UITransitionData::Reflect(engine::Reflector& r) {
    r.Field("transitionType", transitionType);
    r.Field("transitionMaterial", transitionMaterial);
    r.Field("transitionID", transitionID);
}

void MiniGameUITransition::Awake() {
    // Gives the fades a material to work on even when SetData has not run.
    if (auto* renderer = mesh.Get()) meshMaterial = renderer->material();
}

void MiniGameUITransition::SetData(int transitionType) {
    const UITransitionData* data = nullptr;
    // The first entry with the type wins, so a later duplicate has no effect. A number that
    // matches no entry ends in the warning below and leaves the mesh unchanged.
    for (const auto& candidate : transitionDatas) {
        if (static_cast<int>(candidate.transitionType) == transitionType) {
            data = &candidate;
            break;
        }
    }
    engine::MeshRenderer* renderer = mesh.Get();
    engine::Material* material = data ? data->transitionMaterial.Get() : nullptr;
    if (!renderer || !material) {
        engine::Log::Warning(engine::Str("MiniGameUITransition on '", gameObject().name(),
                                         "': no mesh or no material for transition type ", transitionType));
        return;
    }
    renderer->SetSharedMaterial(data->transitionMaterial);
    // Replacing the material drops the mesh's old instance; the fades animate the one drawn now.
    meshMaterial = renderer->material();
    // The material carries the size of its mesh: two of its floats become the local x and y scale,
    // while z keeps its present value.
    engine::Transform& t = renderer->transform();
    const float z = t.localScale().z;
    t.SetLocalScale({material->GetFloat(ScaleXProperty), material->GetFloat(ScaleYProperty), z});
}

void MiniGameUITransition::FadeIn(const std::string& id) {
    // Stored because the finish events of both fades send it, and FadeOut is not given an id of
    // its own.
    ID = id;
    Fade(Read(from), Read(to), onMiniGameFadeInFinished, true);
}

void MiniGameUITransition::FadeOut() {
    engine::Material* material = meshMaterial.Get();
    // Starts from the value now on the material and not from the "to" variable, so the fade out
    // continues from what is on screen without a jump.
    Fade(material ? material->GetFloat(VignetteProperty) : 0.0f, Read(from), onMiniGameFadeOutFinished, false);
}

void MiniGameUITransition::Fade(float start, float end, engine::Ref<engine::EventChannel<std::string>> finished,
                                bool thenFadeOut) {
    // The tween captures its own copy of the reference, so a SetData call during a fade does not
    // redirect that fade to the new material.
    engine::Ref<engine::Material> target = meshMaterial;
    engine::Ref<MiniGameUITransition> self(this);
    engine::Tween::Value(start, end, Read(Speed),
                         [target](float v) {
                             if (auto* material = target.Get()) material->SetFloat(VignetteProperty, v);
                         })
        .SetEase(engine::Ease::Linear)
        .SetLink(*this)
        .OnComplete([self, finished, thenFadeOut] {
            // The component may be gone by the time the fade completes, so the reference is
            // resolved again before use.
            MiniGameUITransition* transition = self.Get();
            if (!transition) return;
            if (auto* channel = finished.Get()) channel->Raise(transition->ID);
            // The method is named by a string, so renaming FadeOut means changing this text and
            // its entry in Reflect too.
            if (thenFadeOut) transition->Invoke("FadeOut", Read(transition->duration));
        });
}

void MiniGameUITransition::Reflect(engine::Reflector& r) {
    engine::Component::Reflect(r);
    r.Field("FadeImage", FadeImage);
    r.Field("mesh", mesh);
    r.Field("onMiniGameFadeInFinished", onMiniGameFadeInFinished);
    r.Field("onMiniGameFadeOutFinished", onMiniGameFadeOutFinished);
    r.Field("Speed", Speed);
    r.Field("from", from);
    r.Field("to", to);
    r.Field("duration", duration);
    r.Field("transitionDatas", transitionDatas);
    r.Field("ID", ID);
    r.Method("SetData", &MiniGameUITransition::SetData);
    r.Method("FadeIn", &MiniGameUITransition::FadeIn);
    r.Method("FadeOut", &MiniGameUITransition::FadeOut);
}

}  // namespace ocean
