#pragma once

#include <map>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/SharedVariable.h"
#include "engine/time/Routine.h"
#include "meta/audio/AudioClipsSettings.h"
#include "meta/audio/AudioClipsType.h"

namespace meta {

/// Plays every sound effect and the music. Features raise sound ids on the play-sound
/// channel; the scene binds that channel, the stop channels and the change of the
/// allowed flag to the operations below. How each id plays is data in audioSettings.
class AudioManager final : public engine::Component {
public:
    static constexpr const char* AllowedKey = "IsGameAudioAllowed";

    /// Plays every one-shot.
    engine::Ref<engine::AudioSource> effectSource;
    /// The shared source of timed and looping sounds, and the template of the own sources.
    engine::Ref<engine::AudioSource> effectSourceDuration;
    /// The music; its clip and looping are set with the scene.
    engine::Ref<engine::AudioSource> soundTrackSource;
    /// The own sources made so far, kept for the run.
    std::map<AudioClipsType, engine::Ref<engine::AudioSource>> soundsDeferents;
    engine::Ref<AudioClipsSettings> audioSettings;
    engine::Ref<engine::SharedVariable<bool>> audioAllowed;
    /// A loop with a pause between plays is running.
    bool loopDelayStarted = false;
    engine::RoutineHandle routineLoopDelay;

    /// Logs "PlayAudio <name>" for every id, then plays it when sound is on.
    void PlaySound(int soundType);
    /// Ends the long-running sound on the shared source and any loop with a pause.
    void StopAudio();
    /// Stops the sound of that id when it has a source of its own.
    void StopSpecificSound(int soundTypeId);
    /// Stores the switch; on starts the music, off stops the music and every long-running sound.
    void OnAllowAudioChanged(bool value);
    bool IsAudioAllowed() const;

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine PlayDurationSound(AudioClipsData data);
    engine::Routine PlayLoopingWithDelaySound(AudioClipsData data);
    void PlayDurationSoundWaitEvent(const AudioClipsData& data);
    engine::AudioSource* GetAudioSource(const AudioClipsData& data);
    /// Ends the loop with a pause when it plays on `source`: a new long sound took that source over.
    void EndLoopWithDelayOn(const engine::AudioSource* source);
    void EndLoopWithDelay();
    void StartMusic();

    static void SetPlaySettings(engine::AudioSource& source, const AudioClipsData& data);
    static void SetPlaySettingsOneShot(engine::AudioSource& source, const AudioClipsData& data);

    engine::Ref<engine::AudioSource> loopDelaySource;
    /// The switch when no shared variable is assigned.
    bool allowedWithoutVariable = true;
    /// The music source was not yet enabled when the music should have started.
    bool musicPending = false;
};

}  // namespace meta
