#pragma once

#include "engine/core/Asset.h"

namespace engine {

/// How the app paces and sizes its frames. The render system holds the settings in force;
/// game code changes them, the app reads them every frame.
class QualitySettings : public Asset {
public:
    /// Frames per second the app's limiter holds; -1 leaves the app's own default.
    int targetFrameRate = -1;
    /// 0 off; n waits for every n-th vertical blank.
    int vSyncCount = 0;
    /// A factor of the window's pixel size that the 3D view is drawn at, 0.1 to 2.
    float renderScale = 1.0f;

    void SetRenderScale(float value);
    void Reflect(Reflector& r) override;
};

}  // namespace engine
