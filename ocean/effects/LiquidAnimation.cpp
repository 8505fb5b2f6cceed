/*
 * Runs an endless back-and-forth integer tween from Start and writes its value to the liquid
 * material, or 0 while the level is low.
 */
#include "ocean/effects/LiquidAnimation.h"

#include <memory>

#include "engine/reflect/Reflector.h"
#include "engine/tween/Tween.h"

namespace ocean {

void LiquidAnimation::Start() {
    engine::MeshRenderer* renderer = meshRenderer.Get();
    if (!renderer) return;
    // A negative index becomes 0; cast directly to size_t it would turn into a huge number.
    liquidMaterial = renderer->GetMaterial(static_cast<size_t>(materialIndex < 0 ? 0 : materialIndex));
    engine::Ref<engine::Material> target = liquidMaterial;
    // The tween keeps its own counter instead of reading the shader property back, so the zeros
    // written at a low level do not disturb its progress.
    auto value = std::make_shared<int>(start);
    pulse = engine::Tween::To<int>([value] { return *value; },
                                   [value, target](int v) {
                                       *value = v;
                                       engine::Material* m = target.Get();
                                       if (!m) return;
                                       m->SetInt(PulseProperty, m->GetFloat(LiquidLevel) <= EmptyLevel ? 0 : v);
                                   },
                                   endValue, speed)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetLink(*this);
}

void LiquidAnimation::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("meshRenderer", meshRenderer);
    r.Field("speed", speed);
    r.Field("endValue", endValue);
    r.Field("start", start);
    r.Field("materialIndex", materialIndex);
}

}  // namespace ocean
