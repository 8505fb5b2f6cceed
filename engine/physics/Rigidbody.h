#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsWorld;

/// Makes its object and the colliders below it move in the physics step. A dynamic body
/// integrates velocity, gravity, drag and forces and is stopped by solid colliders (sliding
/// along them); a kinematic body goes only where MovePosition and MoveRotation send it and
/// passes through everything. Both raise triggers. The pose is the transform's, read at
/// each step, so anything that moves the transform moves the body.
class Rigidbody final : public Component {
public:
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    /// Units per second, world space.
    Vector3 velocity;
    /// Degrees per second about each world axis.
    Vector3 angularVelocity;

    Vector3 position() const;
    Quaternion rotation() const;

    /// Moves there in the next physics step; a dynamic body is stopped on the way by solid colliders.
    void MovePosition(Vector3 target);
    void MoveRotation(Quaternion target);
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// Adds the force and the torque it makes about the body's position.
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    /// Newton metres about world axes.
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    void Reflect(Reflector& r) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    uint32_t physicsSlot = UINT32_MAX;
    bool hasMoveTarget = false;
    bool hasRotationTarget = false;
    Vector3 moveTarget;
    Quaternion rotationTarget;
    /// Velocity change per second over the step, and at once.
    Vector3 pendingAcceleration;
    Vector3 pendingVelocityChange;
    /// Torque over the step (mass-scaled or not) and at once.
    Vector3 pendingTorque;
    Vector3 pendingAngularAcceleration;
    Vector3 pendingAngularImpulse;
    Vector3 pendingAngularVelocityChange;
};

}  // namespace engine
