#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/WorldSystem.h"

namespace engine {

/// Holds the world's audio backend (the null one until the app sets its own) and advances
/// it once per frame with the frame's unscaled time: sounds do not follow the time scale.
class AudioSystem final : public WorldSystem {
public:
    AudioSystem();
    ~AudioSystem() override;

    static AudioSystem& Of(World& world);

    AudioBackend& backend() { return *current; }
    /// Voices started on the previous backend read as ended from now on.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    /// Changes whenever the backend does, so sources can tell their voices are gone.
    uint32_t backendGeneration() const { return generation; }

    void OnPhase(FramePhase phase, World& world) override;

private:
    std::unique_ptr<AudioBackend> current;
    uint32_t generation = 1;
};

}  // namespace engine
