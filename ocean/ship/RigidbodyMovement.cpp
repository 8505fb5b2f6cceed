/*
 * Turns a direction into one step of hull rotation and one physics move of the owner's body. Init
 * must come before Update, which does nothing without an owner; without a body the hull still
 * turns.
 */
#include "ocean/ship/RigidbodyMovement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace ocean {

void RigidbodyMovement::Init(engine::Ref<engine::Component> ownerComponent,
                             engine::Ref<engine::SharedVariable<float>> speedValue,
                             const engine::SharedReference<float>& lerpValue, float limit,
                             engine::Ref<engine::Transform> hull) {
    owner = ownerComponent;
    moveSpeed = speedValue;
    followSpeed = lerpValue;
    limitDistance = limit;
    _mesh = hull;
    engine::Component* c = owner.Get();
    myBody = c ? c->GetComponent<engine::Rigidbody>() : nullptr;
    if (c && !myBody) {
        engine::Log::Warning(
            engine::Str("RigidbodyMovement on '", c->name(), "': no rigid body, the ship will not move"));
    }
}

void RigidbodyMovement::Update(engine::Vector3 direction) {
    engine::Component* c = owner.Get();
    if (!c) return;
    const float length = direction.magnitude();
    // A direction this short has no usable heading, and dividing by its length could give infinite
    // or undefined values.
    if (length <= 1e-5f) return;
    const engine::Vector3 heading = direction / length;
    const float step = c->world().time().fixedDeltaTime;

    if (engine::Transform* hull = _mesh.Get()) {
        engine::Quaternion look = engine::Quaternion::LookRotation(heading);
        // With a step of 0.02 s the hull turns at most 7.2 degrees.
        hull->SetRotation(engine::Quaternion::RotateTowards(hull->rotation(), look, TurnSpeed * step));
    }

    engine::Rigidbody* body = myBody.Get();
    if (!body) return;
    const engine::SharedVariable<float>* s = moveSpeed.Get();
    const engine::Vector3 position = c->transform().position();
    // Uses the unnormalised direction, so a length of 0.5 gives half the speed.
    const engine::Vector3 desired = position + direction * step * (s ? s->Value() : 0.0f);
    // In the physics step the frame's delta time is the step's.
    const float t = engine::Mathf::Clamp01(c->world().time().deltaTime * followSpeed.Value());
    // With a delta of 0.02 s and a follow speed of 10, t is 0.2 and the body covers a fifth of the
    // way; from 50 up it covers all of it.
    body->MovePosition(engine::Vector3::Lerp(position, desired, t));
}

}  // namespace ocean
