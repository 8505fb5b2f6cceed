#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/NullAudioBackend.h"

struct Mix_Chunk;

namespace app {

/// Sounds through SDL2_mixer: each clip is content/audio/NAME.wav, loaded once and resampled
/// once per pitch in use (pitch is fixed when a voice starts). The engine's null backend
/// underneath keeps each voice's time, so a voice ends when the engine says it does whatever
/// the device does. One-shots play over each other on free mixer channels.
class SdlMixerBackend final : public engine::NullAudioBackend {
public:
    static constexpr int Channels = 32;

    /// Opens the audio device; nullptr with the reason when there is none.
    static std::unique_ptr<SdlMixerBackend> Open(std::filesystem::path audioDir, std::string& error);
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    engine::VoiceId Start(const engine::VoiceRequest& request) override;
    void Stop(engine::VoiceId voice) override;
    void SetParameters(engine::VoiceId voice, float volume, float pitch, bool loop, bool mute) override;
    void Advance(float seconds) override;

private:
    struct Sample {
        Mix_Chunk* chunk = nullptr;
        /// The resampled frames when the chunk points into them.
        std::vector<uint8_t> frames;
    };

    explicit SdlMixerBackend(std::filesystem::path audioDir) : folder(std::move(audioDir)) {}
    Mix_Chunk* ChunkFor(const std::string& clip, float pitch);
    void Halt(engine::VoiceId voice);

    std::filesystem::path folder;
    std::map<std::pair<std::string, int>, std::unique_ptr<Sample>> samples;
    std::set<std::string> missing;
    std::map<engine::VoiceId, int> channelOf;
    std::vector<engine::VoiceId> voiceOn = std::vector<engine::VoiceId>(Channels, 0);
};

}  // namespace app
