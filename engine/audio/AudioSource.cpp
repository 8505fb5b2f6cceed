/*
 * Drives a source's voices on the backend: one main voice for the clip and a list for the
 * one-shots. Code that touches voices first calls Backend(), which forgets ids given by a replaced
 * backend. Setters store a value and push it to the voices already playing. One-shots that ended
 * are dropped when the list is next used, not by a per-frame update.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflector.h"

namespace engine {

AudioBackend* AudioSource::Backend() const {
    AudioSystem* system = world().GetSystem<AudioSystem>();
    if (!system) return nullptr;
    // An id means something only to the backend that gave it. NullAudioBackend counts from 1
    // again, so an old id could name another source's sound. The source starts at generation 0 and
    // the system at 1, so the first call always syncs.
    if (voiceGeneration != system->backendGeneration()) {
        // The backend was replaced: the voices it gave are gone with it.
        mainVoice = 0;
        oneShots.clear();
        voiceGeneration = system->backendGeneration();
    }
    return &system->backend();
}

bool AudioSource::CanPlay(const char* verb) const {
    if (isActiveAndEnabled()) return true;
    Log::Warning(Str("AudioSource on '", gameObject().name(), "': ", verb, " on a disabled audio source does nothing"));
    return false;
}

void AudioSource::SetClip(Ref<AudioClip> value) {
    // Setting the same clip again leaves it playing. One-shots are not tied to the clip and go on
    // after a change.
    if (value == sourceClip) return;
    if (AudioBackend* b = Backend(); b && mainVoice) {
        b->Stop(mainVoice);
        mainVoice = 0;
    }
    sourceClip = value;
}

void AudioSource::SetVolume(float value) {
    sourceVolume = Mathf::Clamp01(value);
    PushParameters();
}

void AudioSource::SetPitch(float value) {
    sourcePitch = value;
    PushParameters();
}

void AudioSource::SetLoop(bool value) {
    sourceLoop = value;
    PushParameters();
}

void AudioSource::SetMute(bool value) {
    sourceMute = value;
    PushParameters();
}

void AudioSource::PushParameters() {
    AudioBackend* b = Backend();
    if (!b) return;
    if (mainVoice) b->SetParameters(mainVoice, sourceVolume, sourcePitch, sourceLoop, sourceMute);
    DropEnded();
    // Each one-shot keeps its own scale: a source volume of 0.5 and a scale of 0.5 give 0.25. Loop
    // stays false, so a one-shot ends even on a looping source.
    for (const OneShot& s : oneShots)
        b->SetParameters(s.voice, sourceVolume * s.volumeScale, sourcePitch, false, sourceMute);
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    // Of() adds the audio system when the world has none, so the Backend() call after it finds
    // one. That call is made for its side effect: it clears stale ids before mainVoice is used.
    AudioBackend& b = AudioSystem::Of(world()).backend();
    Backend();
    // The old voice stops before the clip is checked, so Play without a clip still silences what
    // was playing.
    if (mainVoice) b.Stop(mainVoice);
    mainVoice = 0;
    const AudioClip* c = sourceClip.Get();
    if (!c) return;
    VoiceRequest request{sourceClip, c->name(), c->length, sourceVolume, sourcePitch, sourceLoop, sourceMute};
    mainVoice = b.Start(request);
}

void AudioSource::Stop() {
    AudioBackend* b = Backend();
    if (!b) return;
    if (mainVoice) b->Stop(mainVoice);
    mainVoice = 0;
    for (const OneShot& s : oneShots) b->Stop(s.voice);
    oneShots.clear();
}

void AudioSource::PlayOneShot(Ref<AudioClip> oneShot, float volumeScale) {
    if (!CanPlay("PlayOneShot")) return;
    const AudioClip* c = oneShot.Get();
    if (!c) {
        Log::Warning(Str("AudioSource on '", gameObject().name(), "': PlayOneShot was called without a clip"));
        return;
    }
    AudioBackend& b = AudioSystem::Of(world()).backend();
    Backend();
    DropEnded();
    VoiceRequest request{oneShot, c->name(), c->length, sourceVolume * volumeScale, sourcePitch, false, sourceMute};
    // An id of 0 means the voice could not start, and it is not kept.
    if (VoiceId id = b.Start(request)) oneShots.push_back({id, volumeScale});
}

void AudioSource::DropEnded() const {
    AudioBackend* b = Backend();
    if (!b) return;
    std::erase_if(oneShots, [b](const OneShot& s) { return !b->IsPlaying(s.voice); });
}

bool AudioSource::isPlaying() const {
    AudioBackend* b = Backend();
    if (!b) return false;
    if (mainVoice && b->IsPlaying(mainVoice)) return true;
    DropEnded();
    return !oneShots.empty();
}

float AudioSource::time() const {
    AudioBackend* b = Backend();
    return b && mainVoice ? b->Time(mainVoice) : 0.0f;
}

int AudioSource::oneShotCount() const {
    DropEnded();
    return static_cast<int>(oneShots.size());
}

void AudioSource::Reflect(Reflector& r) {
    r.Field("clip", sourceClip);
    r.Field("volume", sourceVolume);
    r.Field("pitch", sourcePitch);
    r.Field("loop", sourceLoop);
    r.Field("mute", sourceMute);
}

}  // namespace engine
