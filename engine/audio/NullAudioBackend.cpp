/*
 * Simulates playback with a clock per voice. A voice is in the map exactly while it plays, so
 * erasing it is what makes IsPlaying and Time report it as over. The recording variant logs each
 * start, stop and parameter change and leaves the work to the base class; a voice that ends by
 * itself in Advance leaves no log entry.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {

VoiceId NullAudioBackend::Start(const VoiceRequest& request) {
    // Ids only count up and are not reused, so an old id cannot reach a newer voice.
    VoiceId id = nextId++;
    voices.emplace(id, Voice{request, 0.0f});
    return id;
}

void NullAudioBackend::Stop(VoiceId voice) { voices.erase(voice); }

void NullAudioBackend::SetParameters(VoiceId voice, float volume, float pitch, bool loop, bool mute) {
    auto it = voices.find(voice);
    if (it == voices.end()) return;
    VoiceRequest& r = it->second.request;
    r.volume = volume;
    r.pitch = pitch;
    r.loop = loop;
    r.mute = mute;
}

float NullAudioBackend::Time(VoiceId voice) const {
    auto it = voices.find(voice);
    return it == voices.end() ? 0.0f : it->second.time;
}

void NullAudioBackend::Advance(float seconds) {
    if (seconds <= 0.0f) return;
    for (auto it = voices.begin(); it != voices.end();) {
        Voice& v = it->second;
        // A pitch of 0 holds the sound; a negative one is taken by its size.
        v.time += seconds * std::fabs(v.request.pitch);
        float length = v.request.length;
        // Summed frame times land a hair short of exact lengths.
        bool atEnd = v.time + 1e-5f >= length;
        if (atEnd && !v.request.loop) {
            it = voices.erase(it);
            continue;
        }
        // A loop of length 2 at time 2.15 wraps to 0.15. A looping clip of length 0 skips this,
        // since fmod by 0 gives NaN, and plays on until stopped.
        if (atEnd && length > 0.0f) {
            v.time = std::fmod(v.time, length);
            // With length 2, a time of 1.999995 counts as the end, yet fmod leaves it unchanged;
            // it is set to 0 to begin the next round.
            if (length - v.time < 1e-5f) v.time = 0.0f;
        }
        ++it;
    }
}

VoiceId RecordingAudioBackend::Start(const VoiceRequest& request) {
    VoiceId id = NullAudioBackend::Start(request);
    // Logged after the base call, because the id is known only then.
    log.push_back({Call::Start, id, request.clipName, request.volume, request.pitch, request.loop, request.mute});
    return id;
}

void RecordingAudioBackend::Stop(VoiceId voice) {
    log.push_back({Call::Stop, voice, {}, 0, 0, false, false});
    NullAudioBackend::Stop(voice);
}

void RecordingAudioBackend::SetParameters(VoiceId voice, float volume, float pitch, bool loop, bool mute) {
    auto it = playing().find(voice);
    // Calls for voices that are not playing are logged too, with an empty clip name.
    std::string clipName = it == playing().end() ? std::string() : it->second.request.clipName;
    log.push_back({Call::SetParameters, voice, clipName, volume, pitch, loop, mute});
    NullAudioBackend::SetParameters(voice, volume, pitch, loop, mute);
}

int RecordingAudioBackend::Count(Call call) const {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [call](const Entry& e) { return e.call == call; }));
}

}  // namespace engine
