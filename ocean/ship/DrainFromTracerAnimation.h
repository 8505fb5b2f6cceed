#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/EventChannel.h"
#include "engine/events/EventTypes.h"
#include "engine/physics/Rigidbody.h"
#include "framework/events/QV_ValueReference.h"

namespace ocean {

class BoatMeshHandler;

/// The drill going down into a slick: bones lowered to the water, then the drill turns, the
/// pump runs and the satisfaction effect shows over the drill.
class DrainFromTracerAnimation final : public engine::Component {
public:
    /// The tweens of the drill's turning carry this id.
    static constexpr const char* DrillRotationId = "Drill_Rotation_ID";
    /// World height the drill goes down to.
    static constexpr float DrillDownHeight = -1.0f;
    /// Seconds the bones take to come back up.
    static constexpr float DrillUpDuration = 1.0f;
    /// originalY at or below this has not been read yet.
    static constexpr float NotRead = -1.0f;

    engine::Ref<engine::GameObject> satisfactionFX;
    engine::Ref<engine::Rigidbody> myBody;
    /// Seconds the bones take to reach the water.
    Quorvel::Utility::Events::QV_FloatValueReference drillReachZoneSpeed;
    /// The bones' resting world height.
    float originalY = -3.0f;
    engine::Ref<engine::Transform> mesh;
    engine::Ref<BoatMeshHandler> boatMeshHandler;
    engine::Ref<engine::EventChannel<engine::Void>> startDrillAnimationAfterMoveCenter;
    bool animationStarted = false;

    void StartAttachToOilTracer(engine::Ref<engine::GameObject> slick, std::function<void()> callback);
    /// The callback runs once the drill has reached the water, unless the drill stops first.
    void StartDrainAnimation(std::function<void()> callback);
    void DrillAnimationOn(float height, std::function<void()> callback);
    void DrillAnimationOff();
    void StopDrill();

    /// The current model's handler, found again when the model was replaced.
    BoatMeshHandler* MeshHandler();

    void Reflect(engine::Reflector& r) override;

private:
    void KillBoneTweens(BoatMeshHandler& handler);

    /// The model whose bones originalY was read from.
    engine::Ref<BoatMeshHandler> restHeightOwner;
};

}  // namespace ocean
