/*
 * Chooses a direction in each physics step, toward a target or from the shared input, and passes
 * it to the movement strategy, which moves the body. Awake hands the strategy the currentSpeed
 * variable itself, so a power-up changes the speed by writing a new value into it. Steering needs
 * both permission flags, while the unlock handlers move the ship without asking them. Changes
 * between moving and standing still also switch the boat's trail.
 */
#include "ocean/ship/ShipMovement.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflector.h"
#include "engine/tween/Tween.h"

namespace ocean {

namespace {

// A missing variable counts as false, so an unassigned permission flag holds the ship still.
bool IsTrue(const engine::Ref<engine::SharedVariable<bool>>& flag) {
    const engine::SharedVariable<bool>* v = flag.Get();
    return v && v->Value();
}

void Write(const engine::Ref<engine::SharedVariable<bool>>& flag, bool value) {
    if (engine::SharedVariable<bool>* v = flag.Get()) v->SetValue(value);
}

void CopySpeed(const engine::Ref<engine::SharedVariable<float>>& from,
               const engine::Ref<engine::SharedVariable<float>>& to) {
    const engine::SharedVariable<float>* source = from.Get();
    engine::SharedVariable<float>* destination = to.Get();
    // Copies the value, not the link: a later change to the source arrives only with the next
    // copy.
    if (source && destination) destination->SetValue(source->Value());
}

}  // namespace

ShipMovement::ShipMovement() : movement(std::make_unique<RigidbodyMovement>()) {}

ShipMovement::~ShipMovement() = default;

void ShipMovement::Awake() {
    myBody = GetComponent<engine::Rigidbody>();
    CopySpeed(mainSpeed, currentSpeed);
    movement->Init(engine::Ref<engine::Component>(this), currentSpeed, lerpSpeed, 0.0f, mesh);
}

bool ShipMovement::MovementAllowed() const {
    return IsTrue(allowShipMovement) && IsTrue(forceAllowShipMovementForTutorial);
}

void ShipMovement::FixedUpdate() {
    if (!MovementAllowed()) {
        Write(isShipMoving, false);
        return;
    }
    if (StartMoveToTarget) {
        // When the target no longer exists, control falls through to the player's input although
        // the flag is still set.
        if (engine::Transform* goal = target.Get()) {
            engine::Vector3 toTarget = goal->position() - transform().position();
            // Dropping the height difference keeps the ship level. The rest is not normalised, so
            // a target 10 units away pulls ten times as fast as one at 1 unit, and the ship slows
            // as it nears.
            toTarget.y = 0.0f;
            movement->Update(toTarget);
            return;
        }
    }
    const engine::SharedVariable<engine::Vector2>* input = inputDirection.Get();
    const engine::Vector2 direction = input ? input->Value() : engine::Vector2::zero();
    movement->Update({direction.x, 0.0f, direction.y});
    SetMoving(direction.magnitude() >= MovingThreshold);
    Write(isShipMoving, _isMoving);
}

void ShipMovement::SetMoving(bool moving) {
    // Acts only on a change, so the trail is looked up and switched once per start or stop, not in
    // every physics step.
    if (moving == _isMoving) return;
    _isMoving = moving;
    ShowTrail(moving);
}

void ShipMovement::ShowTrail(bool visible) {
    const engine::Transform* parent = boatMeshParent.Get();
    BoatMeshHandler* handler =
        BoatMeshHandler::Resolve(boatMeshParentHandler, parent ? &parent->gameObject() : nullptr);
    // A boat model without a handler or a trail just sails without one.
    if (!handler) return;
    if (engine::GameObject* trail = handler->trail.Get()) trail->SetActive(visible);
}

// Takes effect in the next physics step that allows movement. Arrival does not end it;
// StopMoveToTarget does.
void ShipMovement::MoveToTarget(engine::Ref<engine::Transform> _target) {
    target = _target;
    StartMoveToTarget = true;
}

void ShipMovement::StopMoveToTarget() { StartMoveToTarget = false; }

void ShipMovement::OnStartPowerUp() { CopySpeed(powerUpSpeed, currentSpeed); }

void ShipMovement::OnFinishPowerUp() { CopySpeed(mainSpeed, currentSpeed); }

void ShipMovement::OnUnlockPlatform() {
    // Replaces the body's velocity instead of adding to it: an offset of (0, 0, 2) with an
    // unlockSpeed of 3 gives 6 units per second along z.
    if (engine::Rigidbody* body = myBody.Get()) body->velocity = PlayerOffset * unlockSpeed;
}

void ShipMovement::OnUnlockRefinery() {
    // The end point is fixed at the call, and the offset is added in world axes, whatever the
    // ship's heading.
    engine::Tween::Move(transform(), transform().position() + PlayerOffsetRefinery, 1.0f);
}

void ShipMovement::OnUnlockPortSection() {
    engine::Tween::Move(transform(), transform().position() + PlayerOffsetPortSection, 1.0f);
}

void ShipMovement::OnPlayAquariumViewOpened() {
    Write(allowShipMovement, false);
    // Cleared here so that readers need not wait for the next physics step.
    Write(isShipMoving, false);
}

// Restores only this permission; the tutorial flag can still hold the ship, and isShipMoving is
// next written by FixedUpdate.
void ShipMovement::OnPlayAquariumViewClosed() { Write(allowShipMovement, true); }

// The strategy, the body and the mesh handler are not listed, as the constructor, Awake and
// ShowTrail obtain them at run time.
void ShipMovement::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("inputDirection", inputDirection);
    r.Field("mainSpeed", mainSpeed);
    r.Field("powerUpSpeed", powerUpSpeed);
    r.Field("currentSpeed", currentSpeed);
    r.Field("lerpSpeed", lerpSpeed);
    r.Field("mesh", mesh);
    r.Field("limitDistance", limitDistance);
    r.Field("StartMoveToTarget", StartMoveToTarget);
    r.Field("target", target);
    r.Field("allowShipMovement", allowShipMovement);
    r.Field("forceAllowShipMovementForTutorial", forceAllowShipMovementForTutorial);
    r.Field("isShipMoving", isShipMoving);
    r.Field("boatMeshParent", boatMeshParent);
    r.Field("currentZone", currentZone);
    r.Field("PlayerOffset", PlayerOffset);
    r.Field("PlayerOffsetRefinery", PlayerOffsetRefinery);
    r.Field("PlayerOffsetPortSection", PlayerOffsetPortSection);
    r.Field("unlockSpeed", unlockSpeed);
    r.Method("MoveToTarget", &ShipMovement::MoveToTarget);
    r.Method("StopMoveToTarget", &ShipMovement::StopMoveToTarget);
    r.Method("OnStartPowerUp", &ShipMovement::OnStartPowerUp);
    r.Method("OnFinishPowerUp", &ShipMovement::OnFinishPowerUp);
    r.Method("OnUnlockPlatform", &ShipMovement::OnUnlockPlatform);
    r.Method("OnUnlockRefinery", &ShipMovement::OnUnlockRefinery);
    r.Method("OnUnlockPortSection", &ShipMovement::OnUnlockPortSection);
    r.Method("OnPlayAquariumViewOpened", &ShipMovement::OnPlayAquariumViewOpened);
    r.Method("OnPlayAquariumViewClosed", &ShipMovement::OnPlayAquariumViewClosed);
    r.Method("OnALlowMoveChanged", &ShipMovement::OnALlowMoveChanged);
}

}  // namespace ocean
