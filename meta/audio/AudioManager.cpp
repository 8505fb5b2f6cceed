#include "meta/audio/AudioManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflector.h"
#include "engine/storage/PreferencesSystem.h"

namespace meta {
namespace {

engine::Preferences& Store(engine::World& world) { return world.GetOrAddSystem<engine::PreferencesSystem>().store(); }

}  // namespace

void AudioManager::Awake() {
    soundsDeferents.clear();
    const bool allowed = Store(world()).GetInt(AllowedKey, 1) == 1;
    allowedWithoutVariable = allowed;
    if (auto* flag = audioAllowed.Get()) flag->SetValue(allowed);
    if (allowed) StartMusic();
}

bool AudioManager::IsAudioAllowed() const {
    if (auto* flag = audioAllowed.Get()) return flag->Value();
    return allowedWithoutVariable;
}

void AudioManager::Start() {
    if (musicPending && IsAudioAllowed()) StartMusic();
}

void AudioManager::StartMusic() {
    musicPending = false;
    auto* music = soundTrackSource.Get();
    if (!music) return;
    // A music source below the manager is enabled after the manager's creation step; it
    // starts before the first frame instead.
    if (!music->isActiveAndEnabled()) {
        musicPending = true;
        return;
    }
    // The allowed flag's change may already have started it through the scene's wiring.
    if (!music->isPlaying()) music->Play();
}

void AudioManager::PlaySound(int soundType) {
    const auto type = static_cast<AudioClipsType>(soundType);
    engine::Log::Info("PlayAudio " + engine::EnumName(type));
    if (!IsAudioAllowed()) return;
    const AudioClipsSettings* settings = audioSettings.Get();
    const AudioClipsData* found = settings ? settings->Find(type) : nullptr;
    if (!found) return;
    const AudioClipsData data = *found;
    if (data.duration > 0.0f) {
        StartRoutine(PlayDurationSound(data));
    } else if (data.duration == -1.0f && data.delayBeforLoop <= 0.0f) {
        PlayDurationSoundWaitEvent(data);
    } else if (data.duration == -1.0f) {
        // One handle is kept, so a loop it no longer names could never be stopped.
        EndLoopWithDelay();
        loopDelayStarted = true;
        routineLoopDelay = StartRoutine(PlayLoopingWithDelaySound(data));
    } else if (auto* source = effectSource.Get()) {
        SetPlaySettingsOneShot(*source, data);
    }
}

engine::Routine AudioManager::PlayDurationSound(AudioClipsData data) {
    engine::Ref<engine::AudioSource> source = GetAudioSource(data);
    if (!source) co_return;
    EndLoopWithDelayOn(source.Get());
    source->SetLoop(true);
    SetPlaySettings(*source, data);
    co_await engine::WaitSeconds(data.duration);
    // Whatever plays on that source now stops: a later sound may have taken it over.
    if (auto* s = source.Get()) {
        s->Stop();
        s->SetLoop(false);
        s->SetClip({});
    }
}

void AudioManager::PlayDurationSoundWaitEvent(const AudioClipsData& data) {
    engine::AudioSource* source = GetAudioSource(data);
    if (!source) return;
    EndLoopWithDelayOn(source);
    source->SetLoop(true);
    SetPlaySettings(*source, data);
}

engine::Routine AudioManager::PlayLoopingWithDelaySound(AudioClipsData data) {
    engine::Ref<engine::AudioSource> source = GetAudioSource(data);
    if (!source) co_return;
    loopDelaySource = source;
    // The pause comes between whole plays; a loop flag left by an endless sound would make
    // the play below never end.
    source->SetLoop(false);
    SetPlaySettings(*source, data);
    while (loopDelayStarted && source) {
        source->Play();
        co_await engine::WaitWhile([source] {
            auto* s = source.Get();
            return s && s->isPlaying();
        });
        co_await engine::WaitSeconds(data.delayBeforLoop);
    }
}

void AudioManager::EndLoopWithDelay() {
    if (routineLoopDelay.IsRunning()) StopRoutine(routineLoopDelay);
    routineLoopDelay.Reset();
    loopDelaySource.Reset();
}

void AudioManager::EndLoopWithDelayOn(const engine::AudioSource* source) {
    if (!routineLoopDelay.IsRunning() || loopDelaySource.Get() != source) return;
    loopDelayStarted = false;
    EndLoopWithDelay();
}

engine::AudioSource* AudioManager::GetAudioSource(const AudioClipsData& data) {
    engine::AudioSource* shared = effectSourceDuration.Get();
    if (!data.playItInSeperatedSources) return shared;
    if (auto it = soundsDeferents.find(data.audioClipsType); it != soundsDeferents.end()) {
        if (auto* own = it->second.Get()) return own;
    }
    if (!shared) {
        engine::Log::Warning("AudioManager has no effectSourceDuration to model the own source of " +
                             engine::EnumName(data.audioClipsType) + " on");
        return nullptr;
    }
    // A fresh source with the template's settings: a copy of the template's object would
    // also copy the own sources already placed under it, which nothing could stop.
    engine::GameObject& holder = world().CreateGameObject(
        shared->gameObject().name() + " " + engine::EnumName(data.audioClipsType), &shared->gameObject());
    auto& own = holder.AddComponent<engine::AudioSource>();
    own.SetVolume(shared->volume());
    own.SetPitch(shared->pitch());
    own.SetLoop(shared->loop());
    own.SetMute(shared->mute());
    soundsDeferents[data.audioClipsType] = &own;
    return &own;
}

void AudioManager::StopAudio() {
    if (routineLoopDelay.IsRunning() || loopDelayStarted) {
        loopDelayStarted = false;
        EndLoopWithDelay();
    }
    if (auto* source = effectSourceDuration.Get()) {
        source->Stop();
        source->SetLoop(false);
        source->SetClip({});
    }
}

void AudioManager::StopSpecificSound(int soundTypeId) {
    auto it = soundsDeferents.find(static_cast<AudioClipsType>(soundTypeId));
    if (it == soundsDeferents.end()) return;
    if (auto* own = it->second.Get()) {
        own->SetLoop(false);
        own->Stop();
    }
}

void AudioManager::OnAllowAudioChanged(bool value) {
    Store(world()).SetInt(AllowedKey, value ? 1 : 0);
    allowedWithoutVariable = value;
    if (value) {
        StartMusic();
        return;
    }
    musicPending = false;
    if (auto* music = soundTrackSource.Get()) music->Stop();
    // Sounds that loop until their feature stops them (drilling, draining) would otherwise
    // go on for minutes after the player asked for silence. One-shots end by themselves.
    StopAudio();
    for (auto& [type, source] : soundsDeferents) {
        if (auto* own = source.Get()) {
            own->SetLoop(false);
            own->Stop();
        }
    }
}

void AudioManager::SetPlaySettings(engine::AudioSource& source, const AudioClipsData& data) {
    source.SetClip(data.audioClip);
    source.SetPitch(data.pitch);
    source.SetVolume(data.volume);
    source.Play();
}

void AudioManager::SetPlaySettingsOneShot(engine::AudioSource& source, const AudioClipsData& data) {
    source.SetPitch(data.pitch);
    source.SetVolume(data.volume);
    source.PlayOneShot(data.audioClip);
}

void AudioManager::Reflect(engine::Reflector& r) {
    engine::Component::Reflect(r);
    r.Field("effectSource", effectSource);
    r.Field("effectSourceDuration", effectSourceDuration);
    r.Field("soundTrackSource", soundTrackSource);
    r.Field("audioSettings", audioSettings);
    r.Field("audioAllowed", audioAllowed);
    r.Method("PlaySound", &AudioManager::PlaySound);
    r.Method("StopAudio", &AudioManager::StopAudio);
    r.Method("StopSpecificSound", &AudioManager::StopSpecificSound);
    r.Method("OnAllowAudioChanged", &AudioManager::OnAllowAudioChanged);
}

}  // namespace meta
