/*
 * Registers nothing, so calling it changes no state.
 */
#include "engine/input/RegisterInputTypes.h"

namespace engine {

void RegisterInputTypes() {}

}  // namespace engine
