#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Shapes.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;

/// A 3D collision shape on an object. Solid colliders stop dynamic bodies; triggers only
/// report overlaps. Takes part while active and enabled; its fields may change at any time
/// and count from the next physics step (queries read them at once).
class Collider : public Component {
public:
    bool isTrigger = false;
    /// In the object's local space.
    Vector3 center;

    /// The world-space box around the shape, from the current transform.
    Bounds bounds() const;
    /// The nearest rigid body on this object or its parents, or nullptr.
    Rigidbody* attachedRigidbody() const;
    /// The point of the shape nearest to `point` (itself when inside).
    Vector3 ClosestPoint(Vector3 point) const;

    /// Creation order; fixes the order of trigger callbacks.
    uint64_t serial() const { return colliderSerial; }
    detail::WorldShape WorldShapeNow() const;
    virtual detail::WorldShape ShapeAt(const detail::Pose& pose) const = 0;

    void Reflect(Reflector& r) override;

protected:
    Collider();
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    /// Re-finds the attached body when bodies came or went or the parent chain changed.
    Rigidbody* ResolveBody(uint64_t bodyVersion);

    uint64_t colliderSerial = 0;
    uint32_t physicsSlot = UINT32_MAX;
    uint64_t bodyVersionSeen = 0;
    Ref<Rigidbody> cachedBody;
    std::vector<Ref<GameObject>> cachedChain;
};

class BoxCollider final : public Collider {
public:
    Vector3 size = Vector3::one();
    detail::WorldShape ShapeAt(const detail::Pose& pose) const override;
    void Reflect(Reflector& r) override;
};

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;
    detail::WorldShape ShapeAt(const detail::Pose& pose) const override;
    void Reflect(Reflector& r) override;
};

}  // namespace engine
