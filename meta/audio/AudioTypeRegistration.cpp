/*
 * Adds the audio component and its settings asset to the global type registry under fixed names,
 * after the engine's audio types.
 */
#include "meta/audio/AudioTypeRegistration.h"

#include "engine/audio/AudioRegistration.h"
#include "engine/reflect/TypeRegistry.h"
#include "meta/audio/AudioClipsSettings.h"
#include "meta/audio/AudioManager.h"

namespace meta {

void RegisterAudioTypes() {
    engine::RegisterAudioTypes();
    engine::TypeRegistry& r = engine::TypeRegistry::Global();
    r.Register<AudioManager>("AudioManager");
    r.Register<AudioClipsSettings>("AudioClipsSettings");
}

}  // namespace meta
