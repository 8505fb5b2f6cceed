#pragma once

#include <string>

#include "engine/core/Asset.h"

namespace engine {

/// A sound by name. The app's backend finds its samples by the asset name; the engine
/// needs only its length.
class AudioClip : public Asset {
public:
    AudioClip() = default;
    AudioClip(std::string clipName, float seconds) : length(seconds) { SetName(std::move(clipName)); }

    /// Seconds at pitch 1.
    float length = 0.0f;

    void Reflect(Reflector& r) override;
};

}  // namespace engine
