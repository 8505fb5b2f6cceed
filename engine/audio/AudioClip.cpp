/*
 * Hands the clip's length, its one field here, to a reflector.
 */
#include "engine/audio/AudioClip.h"

#include "engine/reflect/Reflector.h"

namespace engine {

void AudioClip::Reflect(Reflector& r) { r.Field("length", length); }

}  // namespace engine
