/*
 * Computes world-space poses from local ones by recursing up the parent chain. Nothing is cached:
 * a world value is worked out from the local fields on each call, and the world setters convert
 * back into the parent's space before storing. Hierarchy calls are passed on to the owning
 * GameObject, which holds the parent and child links.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflector.h"

namespace engine {

namespace {
Vector3 SafeInverse(Vector3 s) {
    // A zero axis yields 0 instead of infinity, so scale (2, 0, 4) inverts to (0.5, 0, 0.25) and a
    // flattened axis reads 0 in local space.
    auto inv = [](float v) { return v != 0.0f ? 1.0f / v : 0.0f; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}
}  // namespace

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPos) : localPos;
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    // Normalizing at each level keeps rounding error from building up along a deep chain.
    return p ? (p->rotation() * localRot).normalized() : localRot;
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), localScl) : localScl;
}

void Transform::SetPosition(Vector3 p) {
    const Transform* par = parent();
    localPos = par ? par->InverseTransformPoint(p) : p;
}

void Transform::SetRotation(Quaternion q) {
    const Transform* par = parent();
    // World rotation is parent * local, so the local part is inverse(parent) * world.
    localRot = (par ? par->rotation().inverse() * q : q).normalized();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotate, then translate: with scale 2, no rotation and position (10, 0, 0), the
    // local point (1, 0, 0) becomes (12, 0, 0). InverseTransformPoint undoes these steps in
    // reverse, starting from the topmost parent.
    Vector3 inParent = localPos + localRot * Vector3::Scale(localScl, local);
    const Transform* p = parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* p = parent();
    Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    return Vector3::Scale(SafeInverse(localScl), localRot.inverse() * (inParent - localPos));
}

// Subtracting the image of the origin cancels the translation and leaves rotation and scale.
Vector3 Transform::TransformVector(Vector3 local) const { return TransformPoint(local) - TransformPoint(Vector3::zero()); }

void Transform::Translate(Vector3 delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 eulerDegrees, bool worldSpace) {
    Quaternion r = Quaternion::Euler(eulerDegrees);
    if (worldSpace) {
        // Multiplying on the left turns about the world axes; on the right, as below, about the
        // object's own.
        SetRotation(r * rotation());
    } else {
        localRot = (localRot * r).normalized();
    }
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 dir = worldTarget - position();
    // A target within about a millionth of a unit gives no usable direction, so the rotation is
    // left as it was.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    gameObject().SetParent(newParent ? &newParent->gameObject() : nullptr, worldPositionStays);
}

size_t Transform::childCount() const { return gameObject().childCount(); }
Transform& Transform::GetChild(size_t index) const { return gameObject().child(index).transform(); }

Transform* Transform::Find(std::string_view path) const {
    GameObject* go = gameObject().FindChild(path);
    return go ? &go->transform() : nullptr;
}

int Transform::GetSiblingIndex() const { return gameObject().GetSiblingIndex(); }
void Transform::SetSiblingIndex(int index) { gameObject().SetSiblingIndex(index); }
void Transform::SetAsLastSibling() { gameObject().SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { gameObject().SetSiblingIndex(0); }
bool Transform::IsChildOf(const Transform& other) const {
    return &other == this || gameObject().IsDescendantOf(other.gameObject());
}

void Transform::Reflect(Reflector& r) {
    r.Field("localPosition", localPos);
    r.Field("localRotation", localRot);
    r.Field("localScale", localScl);
}

}  // namespace engine
