#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"

namespace engine {

/// One playing sound of a backend; 0 is never issued.
using VoiceId = uint64_t;

struct VoiceRequest {
    Ref<AudioClip> clip;
    std::string clipName;
    /// Seconds at pitch 1.
    float length = 0.0f;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
};

/// What plays the sounds: the app's mixer, or the null backend in tests and headless runs.
/// Every call comes from the main thread. A voice that is not looping ends by itself once
/// its clip has played (length / pitch seconds); its id then reads as not playing.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// 0 when the voice could not start.
    virtual VoiceId Start(const VoiceRequest& request) = 0;
    /// Unknown or ended voices are ignored.
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetParameters(VoiceId voice, float volume, float pitch, bool loop, bool mute) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    /// Seconds into the clip; 0 for a voice that is not playing.
    virtual float Time(VoiceId voice) const = 0;
    /// Once per frame with the frame's unscaled seconds, before the frame's game code.
    virtual void Advance(float seconds) = 0;
};

}  // namespace engine
