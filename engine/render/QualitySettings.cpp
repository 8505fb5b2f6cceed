/*
 * Keeps the render scale within 0.1 to 2, both in its setter and after reflection writes it.
 */
#include "engine/render/QualitySettings.h"

#include "engine/core/Math.h"
#include "engine/reflect/Reflector.h"

namespace engine {

void QualitySettings::SetRenderScale(float value) { renderScale = Mathf::Clamp(value, 0.1f, 2.0f); }

void QualitySettings::Reflect(Reflector& r) {
    r.Field("targetFrameRate", targetFrameRate);
    r.Field("vSyncCount", vSyncCount);
    r.Field("renderScale", renderScale);
    // A written 5 becomes 2.
    if (r.IsWriting()) SetRenderScale(renderScale);
}

}  // namespace engine
