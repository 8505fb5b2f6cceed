/*
 * Sets the frame rate target and a starting render scale, then samples the frame rate at intervals
 * until one sample leads to a lower scale. A sample that changes nothing leaves checkFPS false, so
 * sampling goes on; the first real change sets it and ends the work for good.
 */
#include "framework/startup/QV_DynamicRenderScale.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace Quorvel::Utility {

float QV_DynamicRenderScale::MinimumScale() const {
    const auto* minimum = minimumRenderScale.Get();
    // Without the shared variable the lower bound is 0, which leaves the scale unbounded from
    // below.
    return minimum ? minimum->Value() : 0.0f;
}

void QV_DynamicRenderScale::Start() {
    engine::RenderSystem::Of(world()).quality().targetFrameRate = 60;
    engine::QualitySettings* pipeline = renderPipeline.Get();
    if (!pipeline) return;
    const float scale = std::max(1.0f, MinimumScale());
    pipeline->SetRenderScale(scale);
    targetRenderScale = currentRenderScale = scale;
}

void QV_DynamicRenderScale::Update() {
    engine::QualitySettings* pipeline = renderPipeline.Get();
    if (checkFPS || !pipeline) return;
    if (++frameCounter < updateInterval) return;
    frameCounter = 0;
    const float deltaTime = world().time().deltaTime;
    const auto* minimumRate = minFrameRate.Get();
    // Scaled time can stand still, and a zero step has no frame rate to compute.
    if (deltaTime <= 0.0f || !minimumRate) return;
    const float fps = 1.0f / deltaTime;
    const float minRate = minimumRate->Value();
    if (!(fps < minRate)) return;
    // The minimum wins over the upper bound when it is above 1, as at start.
    const float scale = 1.0f - (minRate - fps) / minRate;
    targetRenderScale = std::max(MinimumScale(), std::min(scale, 1.0f));
    // The tolerance treats rounding noise as no change, so the single adjustment is not spent on
    // it.
    if (std::fabs(targetRenderScale - currentRenderScale) <= 1e-6f * std::max(1.0f, std::fabs(currentRenderScale)))
        return;
    pipeline->SetRenderScale(targetRenderScale);
    checkFPS = true;
    currentRenderScale = targetRenderScale;
}

void QV_DynamicRenderScale::Reflect(engine::Reflector& r) {
    r.Field("minimumRenderScale", minimumRenderScale);
    r.Field("minFrameRate", minFrameRate);
    r.Field("updateInterval", updateInterval);
    r.Field("renderPipeline", renderPipeline);
}

}  // namespace Quorvel::Utility
