/*
 * Puts 2D colliders on the physics world's list while they are enabled and works out their
 * world-space shapes for ray casts. WorldShape reads the transform on each call and stores
 * nothing, so a moved object needs no refresh. Rotation and scale are applied in 3D and the result
 * is then flattened onto x-y.
 */
#include "engine/physics/Collider2D.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Shapes.h"
#include "engine/reflect/Reflector.h"

namespace engine {
namespace {
Vector2 Planar(Vector3 v) { return {v.x, v.y}; }
}  // namespace

void Collider2D::OnEnable() { world().GetOrAddSystem<PhysicsWorld>().Register(*this); }

void Collider2D::OnDisable() {
    // Looks the system up without creating it, so disabling a collider adds no physics system to a
    // world that has none.
    if (auto* physics = world().GetSystem<PhysicsWorld>()) physics->Unregister(*this);
}

void Collider2D::Reflect(Reflector& r) {
    r.Field("isTrigger", isTrigger);
    r.Field("offset", offset);
}

detail::WorldShape2D BoxCollider2D::WorldShape() const {
    detail::Pose pose = detail::WorldPose(transform());
    detail::WorldShape2D s;
    s.isCircle = false;
    s.center = Planar(pose.position + pose.rotation * Vector3::Scale(pose.scale, Vector3(offset)));
    s.axes[0] = Planar(pose.rotation * Vector3::right()).normalized();
    s.axes[1] = Planar(pose.rotation * Vector3::up()).normalized();
    // Half sizes are made positive, so a mirrored scale still gives a valid box: size 2 at scale
    // -3 gives 3.
    s.halfExtents = {std::fabs(size.x * pose.scale.x) * 0.5f, std::fabs(size.y * pose.scale.y) * 0.5f};
    return s;
}

void BoxCollider2D::Reflect(Reflector& r) {
    Collider2D::Reflect(r);
    r.Field("size", size);
}

detail::WorldShape2D CircleCollider2D::WorldShape() const {
    detail::Pose pose = detail::WorldPose(transform());
    detail::WorldShape2D s;
    s.center = Planar(pose.position + pose.rotation * Vector3::Scale(pose.scale, Vector3(offset)));
    // A circle cannot stretch, so the larger scale wins: radius 0.5 at scale (2, -3) gives 1.5.
    s.radius = std::fabs(radius) * std::max(std::fabs(pose.scale.x), std::fabs(pose.scale.y));
    return s;
}

void CircleCollider2D::Reflect(Reflector& r) {
    Collider2D::Reflect(r);
    r.Field("radius", radius);
}

}  // namespace engine
