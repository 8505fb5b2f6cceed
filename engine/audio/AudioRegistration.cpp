/*
 * Enters the two audio types in the global type registry, under the names by which they are looked
 * up.
 */
#include "engine/audio/AudioRegistration.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterAudioTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    r.Register<AudioClip>("engine.AudioClip");
    r.Register<AudioSource>("engine.AudioSource");
}

}  // namespace engine
