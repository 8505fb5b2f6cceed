/*
 * Plays voices on SDL2_mixer channels while the base class decides how long they last. Start gets
 * a voice id from the base, fetches a chunk through ChunkFor and notes the pairing in channelOf
 * and voiceOn, which must be kept in step. Advance lets the base move time on, then halts the
 * channels of voices that have ended. A voice whose clip or channel is unavailable still runs in
 * the base, just without sound.
 */
#include "app/SdlMixerBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/Resample.h"
#include "engine/core/Log.h"

namespace app {

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(std::filesystem::path audioDir, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(Channels);
    return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend(std::move(audioDir)));
}

// Playback stops before the chunks are freed, and the chunks go before samples.clear() because
// resampled ones point into their Sample's buffer.
SdlMixerBackend::~SdlMixerBackend() {
    Mix_HaltChannel(-1);
    for (auto& [key, s] : samples) {
        if (s->chunk) Mix_FreeChunk(s->chunk);
    }
    samples.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerBackend::ChunkFor(const std::string& clip, float pitch) {
    // Pitch is keyed in hundredths, so close values share one resample: 1.004 becomes 100 and uses
    // the clip as loaded.
    int cents = static_cast<int>(std::lround(std::clamp(pitch, 0.05f, 8.0f) * 100.0f));
    auto key = std::make_pair(clip, cents);
    auto it = samples.find(key);
    if (it != samples.end()) return it->second->chunk;
    // A clip that failed to load is neither retried nor logged again, whatever the pitch.
    if (missing.count(clip)) return nullptr;
    auto base = samples.find(std::make_pair(clip, 100));
    if (base == samples.end()) {
        std::string file = (folder / (clip + ".wav")).string();
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        if (!chunk) {
            missing.insert(clip);
            engine::Log::Warning("Audio: no sound for clip '" + clip + "' (" + file + ": " + Mix_GetError() + ")");
            return nullptr;
        }
        auto s = std::make_unique<Sample>();
        s->chunk = chunk;
        base = samples.emplace(std::make_pair(clip, 100), std::move(s)).first;
    }
    if (cents == 100) return base->second->chunk;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_Chunk* source = base->second->chunk;
    // The resampler takes 16-bit samples, so with another device format the clip plays at its
    // original pitch.
    if (format != AUDIO_S16SYS || channels <= 0) return source;
    std::vector<int16_t> in(source->alen / sizeof(int16_t));
    std::memcpy(in.data(), source->abuf, in.size() * sizeof(int16_t));
    std::vector<int16_t> out = ResampleForPitch(in, channels, static_cast<float>(cents) / 100.0f);
    auto s = std::make_unique<Sample>();
    s->frames.resize(out.size() * sizeof(int16_t));
    std::memcpy(s->frames.data(), out.data(), s->frames.size());
    // A quick-loaded chunk points into our buffer; freeing it leaves the buffer to us.
    s->chunk = Mix_QuickLoad_RAW(s->frames.data(), static_cast<Uint32>(s->frames.size()));
    Mix_Chunk* chunk = s->chunk;
    samples.emplace(key, std::move(s));
    return chunk;
}

engine::VoiceId SdlMixerBackend::Start(const engine::VoiceRequest& request) {
    engine::VoiceId voice = NullAudioBackend::Start(request);
    if (!voice) return voice;
    Mix_Chunk* chunk = ChunkFor(request.clipName, request.pitch);
    if (!chunk) return voice;
    int channel = Mix_PlayChannel(-1, chunk, request.loop ? -1 : 0);
    if (channel < 0 || channel >= Channels) return voice;
    // The mixer may hand out a channel whose sound ran out before its voice ended in the base;
    // dropping the old entry keeps a later Halt or SetParameters for that voice off the new sound.
    if (voiceOn[static_cast<size_t>(channel)]) channelOf.erase(voiceOn[static_cast<size_t>(channel)]);
    voiceOn[static_cast<size_t>(channel)] = voice;
    channelOf[voice] = channel;
    // A channel keeps the volume of its previous sound, so each start sets it again; 0.5 gives 64
    // of 128.
    Mix_Volume(channel, request.mute
                            ? 0
                            : static_cast<int>(std::lround(std::clamp(request.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    return voice;
}

void SdlMixerBackend::Halt(engine::VoiceId voice) {
    auto it = channelOf.find(voice);
    if (it == channelOf.end()) return;
    if (voiceOn[static_cast<size_t>(it->second)] == voice) {
        Mix_HaltChannel(it->second);
        voiceOn[static_cast<size_t>(it->second)] = 0;
    }
    channelOf.erase(it);
}

void SdlMixerBackend::Stop(engine::VoiceId voice) {
    NullAudioBackend::Stop(voice);
    Halt(voice);
}

// Pitch and loop reach the base alone; the mixer channel takes just volume and mute.
void SdlMixerBackend::SetParameters(engine::VoiceId voice, float volume, float pitch, bool loop, bool mute) {
    NullAudioBackend::SetParameters(voice, volume, pitch, loop, mute);
    auto it = channelOf.find(voice);
    if (it == channelOf.end()) return;
    Mix_Volume(it->second, mute ? 0 : static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlMixerBackend::Advance(float seconds) {
    NullAudioBackend::Advance(seconds);
    // Collected first because Halt erases from channelOf, which would invalidate the loop's
    // iterator.
    std::vector<engine::VoiceId> ended;
    for (const auto& [voice, channel] : channelOf) {
        if (!IsPlaying(voice)) ended.push_back(voice);
    }
    for (engine::VoiceId v : ended) Halt(v);
}

}  // namespace app
