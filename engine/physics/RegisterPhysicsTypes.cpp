/*
 * Binds the collider classes and the rigid body to fixed names in the global type registry; the
 * names are separate string literals, so renaming a class in C++ leaves its registered name
 * unchanged.
 */
#include "engine/physics/RegisterPhysicsTypes.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterPhysicsTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    r.Register<Collider>("engine.Collider");
    r.Register<BoxCollider>("engine.BoxCollider");
    r.Register<SphereCollider>("engine.SphereCollider");
    r.Register<Rigidbody>("engine.Rigidbody");
    r.Register<Collider2D>("engine.Collider2D");
    r.Register<BoxCollider2D>("engine.BoxCollider2D");
    r.Register<CircleCollider2D>("engine.CircleCollider2D");
}

}  // namespace engine
