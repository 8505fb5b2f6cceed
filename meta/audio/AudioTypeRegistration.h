#pragma once

namespace meta {

/// Registers "AudioManager" and "AudioClipsSettings", with the engine's audio types they
/// use. Safe to call more than once.
void RegisterAudioTypes();

}  // namespace meta
