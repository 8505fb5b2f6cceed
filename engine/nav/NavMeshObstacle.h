#pragma once

#include "engine/core/Component.h"

namespace engine {

/// Marks the solid colliders of its object and of the objects below it as obstacles for
/// navigation surfaces; it counts at their next Rebuild.
class NavMeshObstacle final : public Component {};

}  // namespace engine
