/*
 * Declares the pose component that each object carries. Only the local position, rotation and
 * scale are stored; the world getters derive their values from these and the parents, so moving a
 * parent moves its children with no update pass. Rotation setters normalize or build from Euler
 * angles before storing.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// Every object's pose: local position, rotation and scale, with world values through
/// the parent chain. Always the first component of its object; it cannot be removed.
class Transform final : public Component {
public:
    Vector3 localPosition() const { return localPos; }
    Quaternion localRotation() const { return localRot; }
    Vector3 localScale() const { return localScl; }
    Vector3 localEulerAngles() const { return localRot.eulerAngles(); }
    void SetLocalPosition(Vector3 p) { localPos = p; }
    void SetLocalRotation(Quaternion q) { localRot = q.normalized(); }
    void SetLocalScale(Vector3 s) { localScl = s; }
    void SetLocalEulerAngles(Vector3 e) { localRot = Quaternion::Euler(e); }

    Vector3 position() const;
    Quaternion rotation() const;
    // Multiplies the scales axis by axis up the chain and ignores rotation, so it is only
    // approximate when a rotated child sits under a parent with uneven scale.
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    // Applies rotation only, so length is kept. TransformVector also applies scale: under a
    // uniform scale of 2 a unit vector comes back with length 2 there and 1 here.
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return rotation().inverse() * world; }
    Vector3 TransformVector(Vector3 local) const;

    // By default the delta is read along the object's own axes; its length is in world units
    // either way, since scale is not applied.
    void Translate(Vector3 delta, bool worldSpace = false);
    void Rotate(Vector3 eulerDegrees, bool worldSpace = false);
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());

    Transform* parent() const;
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    size_t childCount() const;
    Transform& GetChild(size_t index) const;
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform& other) const;

    void Reflect(Reflector& r) override;

private:
    friend class GameObject;
    friend class World;
    // Private so that only the friends can make one; World::CreateGameObject builds it together
    // with its object.
    Transform() = default;

    Vector3 localPos;
    Quaternion localRot;
    Vector3 localScl = Vector3::one();
};

}  // namespace engine
