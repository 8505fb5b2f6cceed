#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Quorvel::Utility {

/// Developer label: frames counted over each half second of real time; its buttons switch
/// vertical sync and the target frame rate.
class FBS final : public engine::Component {
public:
    static constexpr float fpsMeasurePeriod = 0.5f;

    int m_FpsAccumulator = 0;
    /// Real time at which the current period ends.
    float m_FpsNextPeriod = 0.0f;
    int m_CurrentFps = 0;
    engine::Ref<engine::Text> txt;
    /// Authored, not written.
    engine::Ref<engine::Text> txt2;

    void Start1();
    void Start2();
    void Start3();
    void Start4();
    void Start5();

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
    void Update() override;

private:
    void Pace(int vSyncCount, int targetFrameRate);
};

}  // namespace Quorvel::Utility
