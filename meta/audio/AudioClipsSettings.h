#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "meta/audio/AudioClipsType.h"

namespace meta {

/// How one sound plays.
struct AudioClipsData {
    engine::Ref<engine::AudioClip> audioClip;
    AudioClipsType audioClipsType = AudioClipsType::ZUT_Chest_Opening;
    /// Seconds: above 0 loops for that long; exactly -1 loops until stopped; anything else plays once.
    float duration = 0.0f;
    /// Seconds of silence between plays of a sound that loops until stopped; 0 or less loops without a pause.
    float delayBeforLoop = 0.0f;
    float pitch = 1.0f;
    float volume = 1.0f;
    /// On a source of its own instead of the shared long-sound source.
    bool playItInSeperatedSources = false;

    void Reflect(engine::Reflector& r);
};

/// Every sound's record.
class AudioClipsSettings final : public engine::Asset {
public:
    std::vector<AudioClipsData> AudioClipsDatas;

    /// The first record for the id in list order; nullptr when there is none.
    const AudioClipsData* Find(AudioClipsType type) const;

    void Reflect(engine::Reflector& r) override;
};

}  // namespace meta
