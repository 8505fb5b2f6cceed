#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/SharedReference.h"
#include "engine/events/SharedVariable.h"
#include "engine/physics/Rigidbody.h"

namespace ocean {

/// How a ship turns a direction into motion; one step per physics step.
class IMovement {
public:
    virtual ~IMovement() = default;

    virtual engine::Ref<engine::SharedVariable<float>> speed() const = 0;
    virtual void SetSpeed(engine::Ref<engine::SharedVariable<float>> value) = 0;
    virtual const engine::SharedReference<float>& lerpSpeed() const = 0;
    virtual void SetLerpSpeed(const engine::SharedReference<float>& value) = 0;
    virtual engine::Ref<engine::Component> context() const = 0;
    virtual void SetContext(engine::Ref<engine::Component> value) = 0;
    virtual void Init(engine::Ref<engine::Component> owner, engine::Ref<engine::SharedVariable<float>> moveSpeed,
                      const engine::SharedReference<float>& followSpeed, float limit,
                      engine::Ref<engine::Transform> hull) = 0;
    /// `direction` is not normalised: its length scales the speed.
    virtual void Update(engine::Vector3 direction) = 0;
};

/// Eases the hull toward the heading and the owner's rigid body toward where the direction
/// leads, through physics moves rather than teleports.
class RigidbodyMovement final : public IMovement {
public:
    /// Degrees per second the hull turns at most.
    static constexpr float TurnSpeed = 360.0f;

    float limitDistance = 0.0f;
    engine::Ref<engine::Rigidbody> myBody;
    engine::Ref<engine::Transform> _mesh;

    engine::Ref<engine::SharedVariable<float>> speed() const override { return moveSpeed; }
    void SetSpeed(engine::Ref<engine::SharedVariable<float>> value) override { moveSpeed = value; }
    const engine::SharedReference<float>& lerpSpeed() const override { return followSpeed; }
    void SetLerpSpeed(const engine::SharedReference<float>& value) override { followSpeed = value; }
    engine::Ref<engine::Component> context() const override { return owner; }
    void SetContext(engine::Ref<engine::Component> value) override { owner = value; }

    /// Keeps its arguments and takes the owner's rigid body.
    void Init(engine::Ref<engine::Component> ownerComponent, engine::Ref<engine::SharedVariable<float>> speedValue,
              const engine::SharedReference<float>& lerpValue, float limit,
              engine::Ref<engine::Transform> hull) override;
    void Update(engine::Vector3 direction) override;

private:
    engine::Ref<engine::SharedVariable<float>> moveSpeed;
    engine::SharedReference<float> followSpeed;
    engine::Ref<engine::Component> owner;
};

}  // namespace ocean
