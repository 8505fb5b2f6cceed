/*
 * Counts Update calls against real time, so a changed time scale does not affect the reading, and
 * turns the count into a rate once per period. Every pacing choice, including the one made at
 * start, goes through Pace, which writes both quality settings together so that no earlier value
 * lingers.
 */
#include "framework/startup/FBS.h"

#include <string>

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace Quorvel::Utility {

void FBS::Pace(int vSyncCount, int targetFrameRate) {
    engine::QualitySettings& quality = engine::RenderSystem::Of(world()).quality();
    quality.vSyncCount = vSyncCount;
    quality.targetFrameRate = targetFrameRate;
}

void FBS::Start() {
    Pace(0, 60);
    m_FpsNextPeriod = static_cast<float>(world().time().realtimeSinceStartup) + fpsMeasurePeriod;
}

void FBS::Update() {
    ++m_FpsAccumulator;
    if (static_cast<float>(world().time().realtimeSinceStartup) > m_FpsNextPeriod) {
        // Thirty frames in a period of 0.5 s give 30 / 0.5 = 60.
        m_CurrentFps = static_cast<int>(static_cast<float>(m_FpsAccumulator) / fpsMeasurePeriod);
        m_FpsAccumulator = 0;
        // The deadline moves on from the previous deadline, not from now, so lateness of a frame
        // does not add up.
        m_FpsNextPeriod += fpsMeasurePeriod;
    }
    if (engine::Text* label = txt.Get()) label->text = std::to_string(m_CurrentFps);
}

void FBS::Start1() { Pace(1, -1); }
void FBS::Start2() { Pace(2, -1); }
void FBS::Start3() { Pace(0, -1); }
void FBS::Start4() { Pace(0, 60); }
void FBS::Start5() { Pace(0, 120); }

void FBS::Reflect(engine::Reflector& r) {
    r.Field("txt", txt);
    r.Field("txt2", txt2);
    r.Method("Start1", &FBS::Start1);
    r.Method("Start2", &FBS::Start2);
    r.Method("Start3", &FBS::Start3);
    r.Method("Start4", &FBS::Start4);
    r.Method("Start5", &FBS::Start5);
}

}  // namespace Quorvel::Utility
