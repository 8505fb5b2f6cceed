#pragma once

namespace engine {

/// Registers the colliders and the rigid body with the type registry; safe to call twice.
void RegisterPhysicsTypes();

}  // namespace engine
