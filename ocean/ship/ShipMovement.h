#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/SharedReference.h"
#include "engine/events/SharedVariable.h"
#include "engine/physics/Rigidbody.h"
#include "ocean/ship/BoatMeshHandler.h"
#include "ocean/ship/RigidbodyMovement.h"

namespace ocean {

/// Sails the player's ship by the shared direction value in every physics step.
class ShipMovement final : public engine::Component {
public:
    /// Below this length the direction value counts as no input.
    static constexpr float MovingThreshold = 0.001f;

    ShipMovement();
    ~ShipMovement() override;

    /// x is the world x direction, y the world z direction; not normalised.
    engine::Ref<engine::SharedVariable<engine::Vector2>> inputDirection;
    engine::Ref<engine::SharedVariable<float>> mainSpeed;
    engine::Ref<engine::SharedVariable<float>> powerUpSpeed;
    /// Units per second for a direction value of length 1.
    engine::Ref<engine::SharedVariable<float>> currentSpeed;
    engine::SharedReference<float> lerpSpeed;
    std::unique_ptr<IMovement> movement;
    engine::Ref<engine::Transform> mesh;
    /// Not used: the strategy always gets 0.
    engine::Ref<engine::SharedVariable<float>> limitDistance;
    bool StartMoveToTarget = false;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::SharedVariable<bool>> allowShipMovement;
    engine::Ref<engine::SharedVariable<bool>> forceAllowShipMovementForTutorial;
    engine::Ref<engine::SharedVariable<bool>> isShipMoving;
    engine::Ref<engine::Transform> boatMeshParent;
    /// The current boat model's handler, found among the children of boatMeshParent on first
    /// use and again after the model is replaced.
    engine::Ref<BoatMeshHandler> boatMeshParentHandler;
    int currentZone = 0;
    engine::Vector3 PlayerOffset;
    engine::Vector3 PlayerOffsetRefinery;
    engine::Vector3 PlayerOffsetPortSection;
    float unlockSpeed = 0.0f;
    engine::Ref<engine::Rigidbody> myBody;

    bool isMoving() const { return _isMoving; }

    void MoveToTarget(engine::Ref<engine::Transform> _target);
    void StopMoveToTarget();
    void OnStartPowerUp();
    void OnFinishPowerUp();
    void OnUnlockPlatform();
    void OnUnlockRefinery();
    void OnUnlockPortSection();
    void OnPlayAquariumViewOpened();
    void OnPlayAquariumViewClosed();
    void OnALlowMoveChanged() {}

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    bool MovementAllowed() const;
    void SetMoving(bool moving);
    void ShowTrail(bool visible);

    bool _isMoving = false;
};

}  // namespace ocean
