/*
 * Keeps some backend in place at all times, a null one when none is given. Each swap destroys the
 * old backend and raises the generation, by which sources notice that their voice ids are void.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/core/World.h"

namespace engine {

AudioSystem::AudioSystem() : current(std::make_unique<NullAudioBackend>()) {}
AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Of(World& world) { return world.GetOrAddSystem<AudioSystem>(); }

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    current = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    ++generation;
}

void AudioSystem::OnPhase(FramePhase phase, World& world) {
    if (phase == FramePhase::Input) current->Advance(world.time().unscaledDeltaTime);
}

}  // namespace engine
