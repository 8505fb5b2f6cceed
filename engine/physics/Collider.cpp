/*
 * Links a collider to its world-space shape, its rigidbody and the PhysicsWorld. Shape queries go
 * through WorldShapeNow, which asks the subclass's ShapeAt for the current pose, so they follow
 * the transform without a cache. The body lookup is cached in ResolveBody.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflector.h"

namespace engine {
namespace {
uint64_t NextSerial() {
    static uint64_t next = 0;
    return ++next;
}
}  // namespace

Collider::Collider() : colliderSerial(NextSerial()) {}

Bounds Collider::bounds() const {
    detail::Aabb box = WorldShapeNow().bounds;
    return Bounds((box.min + box.max) * 0.5f, box.max - box.min);
}

detail::WorldShape Collider::WorldShapeNow() const { return ShapeAt(detail::WorldPose(transform())); }

Rigidbody* Collider::attachedRigidbody() const {
    Rigidbody* body = gameObject().GetComponentInParent<Rigidbody>();
    // If the body found is inactive, the answer is nullptr; no search goes on above it.
    return body && body->isActiveAndEnabled() ? body : nullptr;
}

Vector3 Collider::ClosestPoint(Vector3 point) const { return detail::ClosestPoint(WorldShapeNow(), point); }

// The cached path does not recheck whether the body is enabled, so the caller must pass a new
// bodyVersion when that changes.
Rigidbody* Collider::ResolveBody(uint64_t bodyVersion) {
    bool fresh = bodyVersionSeen == bodyVersion;
    if (fresh) {
        // The chain from this object up to the body's object (or the root) must be unchanged.
        const GameObject* go = &gameObject();
        // After a full match, go is the parent just beyond the chain, or null if the chain ended
        // at a root.
        for (size_t i = 0; i < cachedChain.size(); ++i, go = go ? go->parent() : nullptr) {
            if (!go || cachedChain[i].Get() != go) {
                fresh = false;
                break;
            }
        }
        // Without a body the chain ends at a root, which must still be one.
        if (fresh && !cachedBody.IsSet() && go) fresh = false;
        // The body was set but is gone, so the lookup runs again.
        if (fresh && cachedBody.IsSet() && !cachedBody.Get()) fresh = false;
    }
    if (fresh) return cachedBody.Get();
    bodyVersionSeen = bodyVersion;
    Rigidbody* body = attachedRigidbody();
    cachedBody = body;
    cachedChain.clear();
    for (GameObject* go = &gameObject(); go; go = go->parent()) {
        cachedChain.emplace_back(go);
        // Parents above the body cannot change the answer, so the chain stops there.
        if (body && go == &body->gameObject()) break;
    }
    return body;
}

void Collider::OnEnable() { world().GetOrAddSystem<PhysicsWorld>().Register(*this); }

void Collider::OnDisable() {
    // Uses GetSystem, so disabling never creates a physics world.
    if (auto* physics = world().GetSystem<PhysicsWorld>()) physics->Unregister(*this);
}

void Collider::Reflect(Reflector& r) {
    r.Field("isTrigger", isTrigger);
    r.Field("center", center);
}

detail::WorldShape BoxCollider::ShapeAt(const detail::Pose& pose) const { return detail::MakeBox(pose, center, size); }

void BoxCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("size", size);
}

detail::WorldShape SphereCollider::ShapeAt(const detail::Pose& pose) const {
    return detail::MakeSphere(pose, center, radius);
}

void SphereCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("radius", radius);
}

}  // namespace engine
