#pragma once

namespace engine {

/// Registers "engine.AudioClip" and "engine.AudioSource". Safe to call more than once.
void RegisterAudioTypes();

}  // namespace engine
