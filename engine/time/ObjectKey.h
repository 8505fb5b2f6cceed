#pragma once

#include <cstdint>

#include "engine/core/Object.h"

namespace engine::detail {

/// A destroyed object's handle slot is reissued with a new generation, so the pair names
/// one object for the life of the process; systems key their per-object records by it.
inline uint64_t ObjectKey(const Object& o) { return (uint64_t(o.HandleIndex()) << 32) | o.HandleGeneration(); }

}  // namespace engine::detail
