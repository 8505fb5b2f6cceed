#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// Plays nothing but keeps each voice's time, so a sound ends when its clip would. A real
/// backend may derive from it to reuse the clock.
class NullAudioBackend : public AudioBackend {
public:
    struct Voice {
        VoiceRequest request;
        float time = 0.0f;
    };

    VoiceId Start(const VoiceRequest& request) override;
    void Stop(VoiceId voice) override;
    void SetParameters(VoiceId voice, float volume, float pitch, bool loop, bool mute) override;
    bool IsPlaying(VoiceId voice) const override { return voices.count(voice) != 0; }
    float Time(VoiceId voice) const override;
    void Advance(float seconds) override;

    /// Voices still playing, by id (start order).
    const std::map<VoiceId, Voice>& playing() const { return voices; }
    int playingCount() const { return static_cast<int>(voices.size()); }

private:
    VoiceId nextId = 1;
    std::map<VoiceId, Voice> voices;
};

/// The null backend that also records every call, for tests.
class RecordingAudioBackend final : public NullAudioBackend {
public:
    enum class Call { Start, Stop, SetParameters };
    struct Entry {
        Call call;
        VoiceId voice;
        std::string clipName;
        float volume;
        float pitch;
        bool loop;
        bool mute;
    };

    VoiceId Start(const VoiceRequest& request) override;
    void Stop(VoiceId voice) override;
    void SetParameters(VoiceId voice, float volume, float pitch, bool loop, bool mute) override;

    const std::vector<Entry>& calls() const { return log; }
    int Count(Call call) const;
    void ClearCalls() { log.clear(); }

private:
    std::vector<Entry> log;
};

}  // namespace engine
