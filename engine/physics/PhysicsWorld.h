#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/physics/BroadPhase.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Shapes.h"

namespace engine {

class Collider;
class Collider2D;
class Rigidbody;

/// The physics of one world, run in each fixed step after the FixedUpdates: bodies move
/// (dynamic ones stopped and slid by solid colliders), then trigger enter, stay and exit
/// go to the components of both objects (and of a body's object when the collider sits
/// below it), pair by pair in the colliders' creation order. A pair needs a rigid body on
/// at least one side and a trigger on at least one side. Disabling or destroying a
/// collider drops its pairs without an exit.
class PhysicsWorld final : public WorldSystem {
public:
    Vector3 gravity{0.0f, -9.81f, 0.0f};

    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    /// The nearest hit; origins inside a collider do not hit it.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Physics::Infinity,
                                      int layerMask = Physics::DefaultRaycastLayers,
                                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide) const;
    /// Every hit, nearest first.
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Physics::Infinity,
                                       int layerMask = Physics::DefaultRaycastLayers,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide) const;
    /// Over the 2D colliders on the x-y plane; the direction need not be unit length.
    std::optional<RaycastHit2D> Raycast2D(Vector2 origin, Vector2 direction, float distance = Physics::Infinity,
                                          int layerMask = Physics::DefaultRaycastLayers) const;

    /// One physics step of dt seconds: what the frame runs in each fixed step.
    void Simulate(float dt);

    /// The colliders taking part now (active and enabled), in no fixed order. Do not
    /// enable, disable or destroy colliders from `visit`.
    void ForEachCollider(const std::function<void(Collider&)>& visit) const;
    size_t colliderCount() const { return colliders.size(); }
    size_t bodyCount() const { return bodies.size(); }
    /// Overlapping trigger pairs after the last step.
    size_t triggerPairCount() const { return pairs.size(); }

    void OnPhase(FramePhase phase, World& world) override;
    void OnComponentDestroyed(Component& component) override;

private:
    friend class Collider;
    friend class Collider2D;
    friend class Rigidbody;

    enum class TriggerKind : uint8_t { Enter, Stay, Exit };
    struct Pair {
        uint64_t serialA;
        uint64_t serialB;
        Ref<Collider> a;
        Ref<Collider> b;
        bool operator<(const Pair& o) const { return serialA != o.serialA ? serialA < o.serialA : serialB < o.serialB; }
    };
    struct TriggerEvent {
        TriggerKind kind;
        Ref<Collider> a;
        Ref<Collider> b;
    };

    template <class T>
    static void RemoveSlot(std::vector<Ref<T>>& list, uint32_t& slotField);
    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(Rigidbody& b);
    void Unregister(Rigidbody& b);
    void Register(Collider2D& c);
    void Unregister(Collider2D& c);

    bool LayersCollide(int a, int b) const {
        return a < 0 || a >= 32 || b < 0 || b >= 32 || ((ignoreMatrix[a] >> b) & 1u) == 0;
    }
    void GatherColliders();
    void GroupByBody();
    void MoveBody(uint32_t bodyIndex, float dt);
    void RefreshBodyShapes(uint32_t bodyIndex);
    void FindPairs(std::vector<Pair>& out);
    void DiffPairs(std::vector<Pair>& fresh);
    void DeliverEvents();
    void DeliverTo(Collider& self, const Ref<Collider>& other, TriggerKind kind);

    std::vector<Ref<Collider>> colliders;
    std::vector<Ref<Rigidbody>> bodies;
    std::vector<Ref<Collider2D>> colliders2D;
    uint64_t bodyVersion = 1;
    std::array<uint32_t, 32> ignoreMatrix{};

    // Per-step scratch, indexed like `colliders`; kept to avoid reallocating every step.
    std::vector<detail::WorldShape> shapes;
    std::vector<detail::Aabb> boxes;
    std::vector<int32_t> bodyOf;
    std::vector<int32_t> layers;
    std::vector<uint8_t> triggers;
    std::vector<uint8_t> included;
    std::vector<uint8_t> solidOnly;
    std::vector<uint64_t> serials;
    std::vector<uint32_t> bodyStart;
    std::vector<uint32_t> bodyColliders;
    std::vector<uint32_t> bodyFill;
    /// Solid colliders near the body being moved.
    std::vector<uint32_t> obstacles;
    detail::BroadPhase broadPhase;

    std::vector<Pair> pairs;
    std::vector<Pair> freshPairs;
    std::vector<TriggerEvent> events;
    std::vector<Ref<Component>> receivers;
    bool delivering = false;
};

}  // namespace engine
