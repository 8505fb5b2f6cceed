/*
 * Nothing here moves the transform: move targets are stored with a flag, and forces and torques
 * add up in pending fields for the physics step. Position and rotation are read from the
 * transform, so a requested move does not show in them at once. Enabling registers the body with
 * the world's PhysicsWorld, and disabling takes it out again.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Reflector.h"

// Group names are sums of single bits: 14 is 2 + 4 + 8, 112 is 16 + 32 + 64, and 126 is both.
// Lookup compares whole values, so a mix such as 6 has no name.
ENGINE_REFLECT_ENUM(engine::RigidbodyConstraints, "RigidbodyConstraints", {0, "None"}, {2, "FreezePositionX"},
                    {4, "FreezePositionY"}, {8, "FreezePositionZ"}, {16, "FreezeRotationX"}, {32, "FreezeRotationY"},
                    {64, "FreezeRotationZ"}, {14, "FreezePosition"}, {112, "FreezeRotation"}, {126, "FreezeAll"});

namespace engine {

Vector3 Rigidbody::position() const { return transform().position(); }
Quaternion Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::MovePosition(Vector3 target) {
    moveTarget = target;
    hasMoveTarget = true;
}

void Rigidbody::MoveRotation(Quaternion target) {
    rotationTarget = target.normalized();
    hasRotationTarget = true;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    // A mass of zero or less gives an inverse of 0, so Force and Impulse add nothing while the two
    // modes that ignore mass still act.
    float inverseMass = mass > 0 ? 1.0f / mass : 0.0f;
    switch (mode) {
        case ForceMode::Force:
            pendingAcceleration += force * inverseMass;
            break;
        case ForceMode::Acceleration:
            pendingAcceleration += force;
            break;
        case ForceMode::Impulse:
            pendingVelocityChange += force * inverseMass;
            break;
        case ForceMode::VelocityChange:
            pendingVelocityChange += force;
            break;
    }
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    AddForce(force, mode);
    AddTorque(Vector3::Cross(worldPoint - position(), force), mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            pendingTorque += torque;
            break;
        case ForceMode::Acceleration:
            pendingAngularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            pendingAngularImpulse += torque;
            break;
        case ForceMode::VelocityChange:
            pendingAngularVelocityChange += torque;
            break;
    }
}

void Rigidbody::OnEnable() { world().GetOrAddSystem<PhysicsWorld>().Register(*this); }

void Rigidbody::OnDisable() {
    // Looks the system up without adding it, so disabling a body never creates a physics world.
    if (auto* physics = world().GetSystem<PhysicsWorld>()) physics->Unregister(*this);
}

void Rigidbody::Reflect(Reflector& r) {
    r.Field("mass", mass);
    r.Field("drag", drag);
    r.Field("angularDrag", angularDrag);
    r.Field("useGravity", useGravity);
    r.Field("isKinematic", isKinematic);
    r.Field("constraints", constraints);
}

}  // namespace engine
