#pragma once

#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

/// Plays its clip (once or looping) with volume, pitch and mute, and one-shots of any clip
/// over whatever it plays. It plays only while enabled on an active object: becoming
/// disabled stops it. Changing the clip stops the clip that plays; volume, pitch, loop and
/// mute reach the sounds already playing. Time runs unscaled, as sound does.
class AudioSource : public Component {
public:
    Ref<AudioClip> clip() const { return sourceClip; }
    void SetClip(Ref<AudioClip> value);
    float volume() const { return sourceVolume; }
    /// 0 to 1.
    void SetVolume(float value);
    float pitch() const { return sourcePitch; }
    void SetPitch(float value);
    bool loop() const { return sourceLoop; }
    void SetLoop(bool value);
    bool mute() const { return sourceMute; }
    void SetMute(bool value);

    /// Starts the clip from its beginning (again, when it plays). Without a clip nothing plays.
    void Play();
    /// Stops the clip and every one-shot.
    void Stop();
    /// Plays a clip once over what plays, at volume × volumeScale; one-shots overlap freely.
    void PlayOneShot(Ref<AudioClip> oneShot, float volumeScale = 1.0f);

    /// The clip or any one-shot is playing.
    bool isPlaying() const;
    /// Seconds into the clip (not the one-shots); 0 when it does not play.
    float time() const;
    /// One-shots still playing.
    int oneShotCount() const;

    void Reflect(Reflector& r) override;

protected:
    void OnDisable() override { Stop(); }

private:
    struct OneShot {
        VoiceId voice = 0;
        float volumeScale = 1.0f;
    };

    /// Nullptr when no audio system exists (nothing can be playing then).
    AudioBackend* Backend() const;
    bool CanPlay(const char* verb) const;
    void PushParameters();
    void DropEnded() const;

    Ref<AudioClip> sourceClip;
    float sourceVolume = 1.0f;
    float sourcePitch = 1.0f;
    bool sourceLoop = false;
    bool sourceMute = false;

    // Queries forget voices that ended or whose backend went, so these change under const.
    mutable VoiceId mainVoice = 0;
    mutable std::vector<OneShot> oneShots;
    mutable uint32_t voiceGeneration = 0;
};

}  // namespace engine
