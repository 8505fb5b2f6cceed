/*
 * Reflects the sound records under their field names and looks one up by a linear scan.
 */
#include "meta/audio/AudioClipsSettings.h"

namespace meta {

void AudioClipsData::Reflect(engine::Reflector& r) {
    r.Field("audioClip", audioClip);
    r.Field("audioClipsType", audioClipsType);
    r.Field("duration", duration);
    r.Field("delayBeforLoop", delayBeforLoop);
    r.Field("pitch", pitch);
    r.Field("volume", volume);
    r.Field("playItInSeperatedSources", playItInSeperatedSources);
}

const AudioClipsData* AudioClipsSettings::Find(AudioClipsType type) const {
    for (const AudioClipsData& data : AudioClipsDatas) {
        // The pointer goes into the vector, so changing the list can invalidate it;
        // AudioManager::PlaySound copies the record before using it.
        if (data.audioClipsType == type) return &data;
    }
    return nullptr;
}

void AudioClipsSettings::Reflect(engine::Reflector& r) {
    engine::Asset::Reflect(r);
    r.Field("AudioClipsDatas", AudioClipsDatas);
}

}  // namespace meta
