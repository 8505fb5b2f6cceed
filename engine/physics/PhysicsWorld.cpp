/*
 * Keeps dense lists of registered colliders and bodies and, in each fixed step, moves the bodies
 * and turns overlaps into trigger callbacks. Simulate copies the colliders into arrays indexed by
 * collider slot, moves bodies one at a time against the solid shapes, finds the trigger pairs,
 * compares them with the last step's and delivers the events. Registering or unregistering changes
 * the slots, so the arrays are good only until the callbacks start. Ray casts use none of these
 * arrays and read the live transforms instead.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

constexpr int MaxSubsteps = 64;
// Each substep removes at most this many contacts, the deepest one first.
constexpr int ResolveIterations = 4;
// Overlaps up to this depth count as touching, so a resting body is not pushed again for rounding
// error.
constexpr float ContactSlop = 1e-5f;
constexpr float MinSubstepLength = 0.005f;
// Shapes are swept in steps of at most this share of their thinnest half-dimension, so a
// wall is always met from its near side.
constexpr float SubstepShare = 0.5f;

// Zeroes each axis whose lock is set. Constraints 10 (2 | 8) turn (1, 2, 3) into (0, 2, 0).
Vector3 Freeze(Vector3 v, RigidbodyConstraints c, RigidbodyConstraints fx, RigidbodyConstraints fy,
               RigidbodyConstraints fz) {
    if (HasConstraint(c, fx)) v.x = 0;
    if (HasConstraint(c, fy)) v.y = 0;
    if (HasConstraint(c, fz)) v.z = 0;
    return v;
}
Vector3 FreezePosition(Vector3 v, RigidbodyConstraints c) {
    return Freeze(v, c, RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY,
                  RigidbodyConstraints::FreezePositionZ);
}
Vector3 FreezeRotation(Vector3 v, RigidbodyConstraints c) {
    return Freeze(v, c, RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationY,
                  RigidbodyConstraints::FreezeRotationZ);
}
// Share of the velocity kept over one step: drag 2 at dt 0.02 keeps 0.96. The floor at zero stops
// a large drag from reversing the motion; drag 60 would otherwise give -0.2.
float Damping(float drag, float dt) { return std::max(0.0f, 1.0f - drag * dt); }

// Solves the ray-circle quadratic for its nearer root; `d` must be unit length, because the
// squared term is left out. From (-3, 0) along (1, 0) at a unit circle on the origin: cc = 8, b =
// -3, disc = 1, so t = 2 and the normal is (-1, 0). `t` and `n` mean something only when the
// result is true.
bool RayCircle(Vector2 c, float r, Vector2 o, Vector2 d, float maxDistance, float& t, Vector2& n) {
    Vector2 m = o - c;
    float cc = m.sqrMagnitude() - r * r;
    // An origin inside or on the circle is no hit. Past this test, a positive b means that the ray
    // points away from the circle.
    if (cc <= 0) return false;
    float b = Vector2::Dot(m, d);
    if (b > 0) return false;
    float disc = b * b - cc;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    if (t > maxDistance) return false;
    n = (o + d * t - c).normalized();
    return true;
}

// Measures the ray along the box's own axes, so a rotated box is clipped as two plain slabs.
// Starting tMax at maxDistance keeps farther hits out, and the normal is the box axis and sign
// that the clip recorded.
bool RayBox2D(const detail::WorldShape2D& s, Vector2 o, Vector2 d, float maxDistance, float& t, Vector2& n) {
    Vector2 rel = o - s.center;
    detail::SlabClip clip;
    clip.tMax = maxDistance;
    for (int i = 0; i < 2; ++i) {
        float h = i == 0 ? s.halfExtents.x : s.halfExtents.y;
        if (!clip.Clip(Vector2::Dot(rel, s.axes[i]), Vector2::Dot(d, s.axes[i]), h, i)) return false;
    }
    if (!clip.Hit()) return false;
    t = clip.tMin;
    n = s.axes[clip.axis] * clip.sign;
    return true;
}

}  // namespace

// --- registration --------------------------------------------------------------------

template <class T>
void PhysicsWorld::RemoveSlot(std::vector<Ref<T>>& list, uint32_t& slotField) {
    // Copied first, because slotField is overwritten on the next line and its old value is still
    // needed.
    uint32_t slot = slotField;
    slotField = UINT32_MAX;
    // Fills the gap with the last entry, so removal takes constant time but changes the order.
    // Removing slot 1 of 5 moves entry 4 to slot 1, and its physicsSlot must follow or its own
    // removal would later hit the wrong entry.
    if (slot + 1 != list.size()) {
        list[slot] = list.back();
        if (T* moved = list[slot].Get()) moved->physicsSlot = slot;
    }
    list.pop_back();
}

void PhysicsWorld::Register(Collider& c) {
    // A slot other than UINT32_MAX means already listed, so a repeated call adds no second entry.
    if (c.physicsSlot != UINT32_MAX) return;
    c.physicsSlot = static_cast<uint32_t>(colliders.size());
    colliders.emplace_back(&c);
}

void PhysicsWorld::Unregister(Collider& c) {
    // Makes a second call harmless, which matters because both OnDisable and OnComponentDestroyed
    // can lead here.
    if (c.physicsSlot == UINT32_MAX || c.physicsSlot >= colliders.size()) return;
    RemoveSlot(colliders, c.physicsSlot);
    // Pairs are matched by serial and not by slot, since a slot passes to another collider after a
    // removal.
    uint64_t serial = c.serial();
    // No exit for a collider that leaves the simulation.
    std::erase_if(pairs, [serial](const Pair& p) { return p.serialA == serial || p.serialB == serial; });
}

void PhysicsWorld::Register(Rigidbody& b) {
    if (b.physicsSlot != UINT32_MAX) return;
    b.physicsSlot = static_cast<uint32_t>(bodies.size());
    bodies.emplace_back(&b);
    // A new version makes colliders look for their attached body again in the next
    // GatherColliders.
    ++bodyVersion;
}

void PhysicsWorld::Unregister(Rigidbody& b) {
    if (b.physicsSlot == UINT32_MAX || b.physicsSlot >= bodies.size()) return;
    RemoveSlot(bodies, b.physicsSlot);
    ++bodyVersion;
}

void PhysicsWorld::Register(Collider2D& c) {
    if (c.physicsSlot != UINT32_MAX) return;
    c.physicsSlot = static_cast<uint32_t>(colliders2D.size());
    colliders2D.emplace_back(&c);
}

void PhysicsWorld::Unregister(Collider2D& c) {
    if (c.physicsSlot == UINT32_MAX || c.physicsSlot >= colliders2D.size()) return;
    RemoveSlot(colliders2D, c.physicsSlot);
}

// Has to run before the derived destructor has finished, since dynamic_cast can find the Collider
// or Rigidbody part only while it still exists.
void PhysicsWorld::OnComponentDestroyed(Component& component) {
    // OnDisable has normally unregistered it already; this covers a component destroyed
    // without ever being disabled.
    if (auto* c = dynamic_cast<Collider*>(&component)) {
        Unregister(*c);
    } else if (auto* b = dynamic_cast<Rigidbody*>(&component)) {
        Unregister(*b);
    } else if (auto* c2 = dynamic_cast<Collider2D*>(&component)) {
        Unregister(*c2);
    }
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) {
        Log::Error(Str("IgnoreLayerCollision: layers ", layerA, " and ", layerB, " must be within 0 to 31"));
        return;
    }
    // Both rows are written because LayersCollide reads only the first layer's row. Ignoring 3 and
    // 5 sets bit 5 in row 3 and bit 3 in row 5.
    uint32_t bitB = 1u << layerB, bitA = 1u << layerA;
    if (ignore) {
        ignoreMatrix[layerA] |= bitB;
        ignoreMatrix[layerB] |= bitA;
    } else {
        ignoreMatrix[layerA] &= ~bitB;
        ignoreMatrix[layerB] &= ~bitA;
    }
}

// Layers outside 0 to 31 give false, because LayersCollide treats them as colliding.
bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const { return !LayersCollide(layerA, layerB); }

void PhysicsWorld::ForEachCollider(const std::function<void(Collider&)>& visit) const {
    for (const auto& r : colliders) {
        if (Collider* c = r.Get()) visit(*c);
    }
}

// --- the step ------------------------------------------------------------------------

void PhysicsWorld::OnPhase(FramePhase phase, World& world) {
    if (phase == FramePhase::FixedSimulation) Simulate(world.time().deltaTime);
}

void PhysicsWorld::Simulate(float dt) {
    // A nested step would rebuild the arrays and pairs while the outer step is still handing out
    // events.
    if (delivering) {
        Log::Error("PhysicsWorld::Simulate called from a trigger callback; ignored");
        return;
    }
    // Must come first: the grid, the grouping by body and the moves all read the arrays filled
    // here.
    GatherColliders();
    // Bodies only meet solid colliders while moving; triggers join the grid afterwards.
    for (size_t i = 0; i < colliders.size(); ++i) solidOnly[i] = included[i] && !triggers[i];
    // The cell size is chosen from solids and triggers together, as it serves both builds of the
    // grid in this step.
    broadPhase.ChooseCellSize(boxes, included);
    broadPhase.Build(boxes, solidOnly);
    GroupByBody();
    // Bodies move in slot order, and each one meets the shapes of earlier bodies where those ended
    // up.
    for (uint32_t b = 0; b < bodies.size(); ++b) MoveBody(b, dt);
    // Built again because the bodies have moved and triggers now count, so pairs reflect the
    // positions at the end of the step.
    broadPhase.Build(boxes, included);
    FindPairs(freshPairs);
    DiffPairs(freshPairs);
    DeliverEvents();
}

void PhysicsWorld::GatherColliders() {
    size_t n = colliders.size();
    shapes.resize(n);
    boxes.resize(n);
    bodyOf.resize(n);
    layers.resize(n);
    triggers.resize(n);
    included.resize(n);
    solidOnly.resize(n);
    serials.resize(n);
    for (size_t i = 0; i < n; ++i) {
        Collider* c = colliders[i].Get();
        // Entries of a dead collider keep whatever an earlier step left in the other arrays, so
        // readers must check `included` before trusting them.
        included[i] = c != nullptr;
        if (!c) continue;
        Rigidbody* body = c->ResolveBody(bodyVersion);
        // Body slots can change between steps and are therefore read afresh. A body that is not
        // registered counts as none, which makes its colliders static here.
        bodyOf[i] = body && body->physicsSlot != UINT32_MAX ? static_cast<int32_t>(body->physicsSlot) : -1;
        shapes[i] = c->ShapeAt(detail::WorldPose(c->transform()));
        boxes[i] = shapes[i].bounds;
        layers[i] = c->gameObject().layer();
        triggers[i] = c->isTrigger;
        serials[i] = c->serial();
    }
}

// A counting sort that lists each body's colliders in one run, from bodyStart[b] up to but not
// including bodyStart[b + 1]. With three bodies and bodyOf = {1, -1, 0, 1}, the counts {0, 1, 2,
// 0} add up to {0, 1, 3, 3} and bodyColliders becomes {2, 0, 3}; body 2 gets an empty run.
void PhysicsWorld::GroupByBody() {
    size_t nb = bodies.size();
    bodyStart.assign(nb + 1, 0);
    for (size_t i = 0; i < colliders.size(); ++i) {
        if (included[i] && bodyOf[i] >= 0) ++bodyStart[bodyOf[i] + 1];
    }
    for (size_t b = 0; b < nb; ++b) bodyStart[b + 1] += bodyStart[b];
    bodyColliders.resize(bodyStart[nb]);
    std::vector<uint32_t>& fill = bodyFill;
    // A separate write position per body, so that bodyStart stays intact as the index into the
    // result.
    fill.assign(bodyStart.begin(), bodyStart.end() - 1);
    for (size_t i = 0; i < colliders.size(); ++i) {
        if (included[i] && bodyOf[i] >= 0) bodyColliders[fill[bodyOf[i]]++] = static_cast<uint32_t>(i);
    }
}

// Recomputes shapes and boxes from the transform. Needed after each transform change in MoveBody,
// because later bodies and FindPairs read these arrays and not the transforms.
void PhysicsWorld::RefreshBodyShapes(uint32_t b) {
    for (uint32_t k = bodyStart[b]; k < bodyStart[b + 1]; ++k) {
        uint32_t i = bodyColliders[k];
        if (Collider* c = colliders[i].Get()) {
            shapes[i] = c->ShapeAt(detail::WorldPose(c->transform()));
            boxes[i] = shapes[i].bounds;
        }
    }
}

// Moves one body: takes its pending requests, updates the velocities, turns it, then slides its
// solid shapes along the path in substeps and writes the result to the transform. Only this body
// gives way in a contact; the other side is neither moved nor given any velocity.
void PhysicsWorld::MoveBody(uint32_t b, float dt) {
    Rigidbody* rb = bodies[b].Get();
    if (!rb) return;
    Transform& t = rb->transform();
    detail::Pose pose = detail::WorldPose(t);
    Vector3 pos = pose.position;
    Quaternion rot = pose.rotation;
    bool moveRequested = rb->hasMoveTarget, turnRequested = rb->hasRotationTarget;
    Vector3 moveTarget = rb->moveTarget;
    Quaternion turnTarget = rb->rotationTarget;
    Vector3 accel = rb->pendingAcceleration, deltaV = rb->pendingVelocityChange;
    Vector3 torque = rb->pendingTorque, angAccel = rb->pendingAngularAcceleration;
    Vector3 angImpulse = rb->pendingAngularImpulse, angDeltaV = rb->pendingAngularVelocityChange;
    // Requests last one step. They are cleared before the kinematic branch, so forces put on a
    // kinematic body are dropped and not saved up.
    rb->hasMoveTarget = rb->hasRotationTarget = false;
    rb->pendingAcceleration = rb->pendingVelocityChange = Vector3::zero();
    rb->pendingTorque = rb->pendingAngularAcceleration = Vector3::zero();
    rb->pendingAngularImpulse = rb->pendingAngularVelocityChange = Vector3::zero();

    // A kinematic body jumps straight to its targets: no sweep, no constraints and no change to
    // its velocities.
    if (rb->isKinematic) {
        if (turnRequested) t.SetRotation(turnTarget);
        if (moveRequested) t.SetPosition(moveTarget);
        if (moveRequested || turnRequested) RefreshBodyShapes(b);
        return;
    }

    const RigidbodyConstraints constraints = rb->constraints;
    // The velocity is updated before it is used for the move. From rest without drag, dt 0.02
    // gives v.y = -0.1962 and a fall of 0.003924. Mass does not enter here.
    Vector3 v = rb->velocity + deltaV + (accel + (rb->useGravity ? gravity : Vector3::zero())) * dt;
    v = FreezePosition(v * Damping(rb->drag, dt), constraints);

    // Torque turns through a box inertia of the body's colliders.
    Vector3 w = rb->angularVelocity;
    // Treats the body as a solid box as large as the union of its colliders' world boxes, triggers
    // included, or a unit cube when it has none. Mass 3 and extents (2, 1, 1) give an inertia of
    // (0.5, 1.25, 1.25).
    if (torque.sqrMagnitude() > 0 || angImpulse.sqrMagnitude() > 0) {
        detail::Aabb extent{pos, pos};
        bool any = false;
        for (uint32_t k = bodyStart[b]; k < bodyStart[b + 1]; ++k) {
            const detail::Aabb& box = boxes[bodyColliders[k]];
            extent = any ? extent.Union(box) : box;
            any = true;
        }
        Vector3 s = any ? extent.max - extent.min : Vector3::one();
        float m = rb->mass > 0 ? rb->mass : 1.0f;
        Vector3 inertia{m / 12.0f * (s.y * s.y + s.z * s.z), m / 12.0f * (s.x * s.x + s.z * s.z),
                        m / 12.0f * (s.x * s.x + s.y * s.y)};
        auto divide = [](Vector3 a, Vector3 in) {
            // A nearly zero inertia gives no turn about that axis instead of a huge one.
            auto safe = [](float x, float i) { return i > 1e-6f ? x / i : 0.0f; };
            return Vector3{safe(a.x, in.x), safe(a.y, in.y), safe(a.z, in.z)};
        };
        // Torque yields radians, while angular velocity is kept in degrees per second.
        w += (divide(torque, inertia) * dt + divide(angImpulse, inertia)) * Mathf::Rad2Deg;
    }
    // These two ignore mass and shape, so they skip the inertia and are added as they are.
    w += angAccel * dt + angDeltaV;
    w = FreezeRotation(w * Damping(rb->angularDrag, dt), constraints);

    Quaternion newRot = rot;
    // A requested rotation replaces the spin for this step and is not subject to the rotation
    // locks; the angular velocity is still updated and stored.
    if (turnRequested) {
        newRot = turnTarget;
    } else if (float speed = w.magnitude(); speed > 1e-6f) {
        // Multiplying on the left turns about a world axis. The speed check above keeps w / speed
        // from dividing by zero.
        newRot = (Quaternion::AngleAxis(speed * dt, w / speed) * rot).normalized();
    }
    bool turned = !(newRot == rot);
    if (turned) {
        // The turn is applied in one go, before the sweep. Any overlap it causes is pushed out by
        // the resolve calls below, which need the refreshed shapes.
        t.SetRotation(newRot);
        RefreshBodyShapes(b);
    }

    // A requested position adds to the motion from velocity: target 1 from 0 at speed 2 and dt
    // 0.02 moves 1.04. Locks are applied to the sum, so a target cannot move the body along a
    // locked axis.
    Vector3 move = v * dt + (moveRequested ? moveTarget - pos : Vector3::zero());
    move = FreezePosition(move, constraints);

    // The body's solid shapes are moved in place and put back from the transform afterwards.
    float thickness = -1;
    detail::Aabb sweep{pos, pos};
    bool anySolid = false;
    for (uint32_t k = bodyStart[b]; k < bodyStart[b + 1]; ++k) {
        uint32_t i = bodyColliders[k];
        if (triggers[i]) continue;
        const detail::WorldShape& s = shapes[i];
        // The thinnest solid shape of the body sets the substep length for all of them.
        thickness = thickness < 0 ? s.Thickness() : std::min(thickness, s.Thickness());
        sweep = anySolid ? sweep.Union(s.bounds) : s.bounds;
        anySolid = true;
    }
    // With only triggers or no colliders at all nothing can block the body, so it takes the whole
    // move at once.
    if (!anySolid) {
        if (move.sqrMagnitude() > 0) {
            t.SetPosition(pos + move);
            RefreshBodyShapes(b);
        }
        rb->velocity = v;
        rb->angularVelocity = w;
        return;
    }
    // Covers the start, the end and the space between them, plus a small margin, so one grid query
    // serves every substep.
    sweep = sweep.Union(sweep.Moved(move)).Expanded(0.01f);

    std::vector<uint32_t>& found = obstacles;
    found.clear();
    broadPhase.Query(sweep, [&](uint32_t j) {
        // Static colliders carry -1 in bodyOf, so they pass the own-body test and act as
        // obstacles, as do the solid colliders of other bodies.
        if (triggers[j] || bodyOf[j] == static_cast<int32_t>(b) || !included[j]) return;
        // boxes[j] is refreshed whenever its body moves, so this goes by where the candidate
        // stands now.
        if (!boxes[j].Overlaps(sweep)) return;
        found.push_back(j);
    });

    Vector3 offset;
    // Moves the cached shapes and adds up the offset; the transform stays as it was until all
    // substeps are done. The body's triggers travel along, though they take no part in contacts.
    auto shift = [&](Vector3 d) {
        offset += d;
        for (uint32_t k = bodyStart[b]; k < bodyStart[b + 1]; ++k) shapes[bodyColliders[k]].Translate(d);
    };
    // Pushes the body out of its deepest overlap and looks again, since one push can cause or cure
    // other overlaps. It changes both `v` and the `delta` of the remaining substeps.
    auto resolve = [&](Vector3& delta) {
        for (int iter = 0; iter < ResolveIterations; ++iter) {
            detail::Penetration deepest;
            for (uint32_t k = bodyStart[b]; k < bodyStart[b + 1]; ++k) {
                uint32_t i = bodyColliders[k];
                if (triggers[i]) continue;
                for (uint32_t j : found) {
                    if (!LayersCollide(layers[i], layers[j])) continue;
                    detail::Penetration p = detail::Penetrate(shapes[i], shapes[j]);
                    if (p.depth > deepest.depth) deepest = p;
                }
            }
            if (deepest.depth <= ContactSlop) return;
            Vector3 n = deepest.normal;
            // The push obeys the position locks, so a contact cannot shift the body along a locked
            // axis.
            shift(FreezePosition(n * deepest.depth, constraints));
            // Removes only the part of the velocity that points into the surface, which makes the
            // body slide: (3, -2, 0) on a floor with normal (0, 1, 0) becomes (3, 0, 0). Velocity
            // leading away from the surface is left alone.
            if (float vn = Vector3::Dot(v, n); vn < 0) v -= n * vn;
            // Without this the next substeps would press into the same surface again.
            if (float dn = Vector3::Dot(delta, n); dn < 0) delta -= n * dn;
        }
    };

    float length = move.magnitude();
    // The minimum keeps the divisor above zero for a shape with no thickness.
    float maxStep = std::max(MinSubstepLength, thickness * SubstepShare);
    // Thickness 0.5 allows steps of 0.25, so a move of 1.1 takes 5 steps of 0.22. At least one
    // step runs even without motion, so a body at rest is still pushed out of an overlap.
    int steps = std::clamp(static_cast<int>(std::ceil(length / maxStep)), 1, MaxSubsteps);
    Vector3 delta = move / static_cast<float>(steps);
    for (int s = 0; s < steps; ++s) {
        shift(delta);
        resolve(delta);
    }

    if (offset.sqrMagnitude() > 0) {
        t.SetPosition(pos + offset);
        // Rebuilding from the transform replaces the shapes that were shifted step by step, so
        // rounding from the shifts does not carry over.
        RefreshBodyShapes(b);
    }
    rb->velocity = v;
    rb->angularVelocity = w;
}

// --- triggers ------------------------------------------------------------------------

void PhysicsWorld::FindPairs(std::vector<Pair>& out) {
    out.clear();
    for (uint32_t i = 0; i < colliders.size(); ++i) {
        // Only colliders with a body start a search, so two static colliders never form a pair.
        if (!included[i] || bodyOf[i] < 0) continue;
        broadPhase.Query(boxes[i], [&](uint32_t j) {
            if (j == i || !included[j]) return;
            // When both sides have a body, only the lower index reports the pair. When j has none
            // it never searches, so i has to report it whatever the order.
            if (bodyOf[j] >= 0 && j < i) return;  // found from j's side
            if (!triggers[i] && !triggers[j]) return;
            // Colliders of one body do not trigger each other.
            if (bodyOf[i] == bodyOf[j]) return;
            if (!LayersCollide(layers[i], layers[j])) return;
            if (!boxes[i].Overlaps(boxes[j]) || !detail::Overlap(shapes[i], shapes[j])) return;
            // The lower serial goes first, so a pair has the same key in each step even when slots
            // or search order change.
            bool iFirst = serials[i] < serials[j];
            uint32_t a = iFirst ? i : j, c = iFirst ? j : i;
            out.push_back({serials[a], serials[c], colliders[a], colliders[c]});
        });
    }
    // DiffPairs walks both lists side by side and needs them in the same order.
    std::sort(out.begin(), out.end());
}

// Merges the last step's pairs with the new ones, both sorted by serial. Old {(1,2), (1,4)} and
// new {(1,4), (2,3)} give exit (1,2), stay (1,4), enter (2,3). The events come out in that same
// order.
void PhysicsWorld::DiffPairs(std::vector<Pair>& fresh) {
    events.clear();
    size_t i = 0, j = 0;
    while (i < pairs.size() || j < fresh.size()) {
        if (j >= fresh.size() || (i < pairs.size() && pairs[i] < fresh[j])) {
            events.push_back({TriggerKind::Exit, pairs[i].a, pairs[i].b});
            ++i;
        } else if (i >= pairs.size() || fresh[j] < pairs[i]) {
            events.push_back({TriggerKind::Enter, fresh[j].a, fresh[j].b});
            ++j;
        } else {
            events.push_back({TriggerKind::Stay, fresh[j].a, fresh[j].b});
            ++i;
            ++j;
        }
    }
    // The new set is in place before any callback, so a collider disabled inside one
    // leaves it at once.
    pairs.swap(fresh);
}

void PhysicsWorld::DeliverEvents() {
    if (events.empty()) return;
    delivering = true;
    std::vector<TriggerEvent> batch;
    // Callbacks run over a local list, so the loop does not depend on the member.
    batch.swap(events);
    for (const TriggerEvent& e : batch) {
        auto live = [](const Ref<Collider>& r) {
            Collider* c = r.Get();
            // A disabled collider still exists but has lost its slot, so it counts as gone here
            // and its remaining events are dropped.
            return c && c->physicsSlot != UINT32_MAX ? c : nullptr;
        };
        Collider* a = live(e.a);
        if (!a || !live(e.b)) continue;
        DeliverTo(*a, e.b, e.kind);
        // Both sides are checked again because the callbacks for `a` may have disabled or
        // destroyed either one; `b` then hears nothing of this event.
        Collider* b = live(e.b);
        if (!b || !live(e.a)) continue;
        DeliverTo(*b, e.a, e.kind);
    }
    batch.clear();
    // Hands the emptied buffer back, so its capacity serves the next step.
    events.swap(batch);
    delivering = false;
}

// Collects the components on the collider's object, then those on its body's object if that is
// another one, and calls them in that order. The list is complete before the first callback, so
// components added by a callback miss this event. `self` is not used once the calls begin, as a
// callback may destroy it.
void PhysicsWorld::DeliverTo(Collider& self, const Ref<Collider>& other, TriggerKind kind) {
    receivers.clear();
    GameObject& go = self.gameObject();
    for (size_t i = 0; i < go.componentCount(); ++i) receivers.emplace_back(&go.componentAt(i));
    // Uses the body found by GatherColliders in this step. Comparing the objects keeps components
    // from being called twice when body and collider share one.
    if (Rigidbody* body = self.cachedBody.Get(); body && &body->gameObject() != &go) {
        GameObject& owner = body->gameObject();
        for (size_t i = 0; i < owner.componentCount(); ++i) receivers.emplace_back(&owner.componentAt(i));
    }
    // Callbacks may add, disable or destroy anything, so each target is resolved again.
    std::vector<Ref<Component>> list;
    list.swap(receivers);
    for (const Ref<Component>& r : list) {
        Component* c = r.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        Collider* o = other.Get();
        // Nothing is left to report once the other collider is destroyed, so the remaining
        // receivers are skipped.
        if (!o) break;
        switch (kind) {
            case TriggerKind::Enter:
                ComponentDispatch::TriggerEnter(*c, *o);
                break;
            case TriggerKind::Stay:
                ComponentDispatch::TriggerStay(*c, *o);
                break;
            case TriggerKind::Exit:
                ComponentDispatch::TriggerExit(*c, *o);
                break;
        }
    }
    list.swap(receivers);
}

// --- queries -------------------------------------------------------------------------

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggerMode) const {
    std::vector<RaycastHit> hits;
    // Unit length makes distances world units. A zero direction gives no hits.
    Vector3 dir = ray.direction.normalized();
    if (dir.sqrMagnitude() == 0 || maxDistance < 0) return hits;
    for (const auto& r : colliders) {
        Collider* c = r.Get();
        if (!c) continue;
        if (c->isTrigger && triggerMode == QueryTriggerInteraction::Ignore) continue;
        int layer = c->gameObject().layer();
        // Objects on a layer outside 0 to 31 are never hit, and the range test also keeps the
        // shift valid.
        if (layer < 0 || layer >= 32 || (static_cast<uint32_t>(layerMask) & (1u << layer)) == 0) continue;
        detail::RayShapeHit h = detail::RayCastShape(c->WorldShapeNow(), ray.origin, dir, maxDistance);
        if (!h.hit) continue;
        hits.push_back({c, c->attachedRigidbody(), ray.origin + dir * h.distance, h.normal, h.distance});
    }
    // A stable sort leaves hits at equal distance in the order of the collider list.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return hits;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int layerMask,
                                                QueryTriggerInteraction triggerMode) const {
    // Takes the front of the full sorted list, so it agrees with RaycastAll on ties but costs as
    // much.
    std::vector<RaycastHit> hits = RaycastAll(ray, maxDistance, layerMask, triggerMode);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::optional<RaycastHit2D> PhysicsWorld::Raycast2D(Vector2 origin, Vector2 direction, float distance,
                                                    int layerMask) const {
    Vector2 d = direction.normalized();
    if (d.sqrMagnitude() == 0 || distance < 0) return std::nullopt;
    std::optional<RaycastHit2D> best;
    for (const auto& r : colliders2D) {
        Collider2D* c = r.Get();
        if (!c) continue;
        int layer = c->gameObject().layer();
        if (layer < 0 || layer >= 32 || (static_cast<uint32_t>(layerMask) & (1u << layer)) == 0) continue;
        detail::WorldShape2D s = c->WorldShape();
        float t = 0;
        Vector2 n;
        bool hit = s.isCircle ? RayCircle(s.center, s.radius, origin, d, distance, t, n)
                              : RayBox2D(s, origin, d, distance, t, n);
        // On a tie the collider found first stays. isTrigger is not consulted, so 2D triggers are
        // hit as well.
        if (!hit || (best && best->distance <= t)) continue;
        best = RaycastHit2D{c, origin + d * t, n, t};
    }
    return best;
}

}  // namespace engine
