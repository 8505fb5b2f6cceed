#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/events/EventChannel.h"
#include "engine/events/EventTypes.h"
#include "engine/events/SharedVariable.h"
#include "framework/events/QV_ValueReference.h"

namespace ocean {

class IOilArea;
class DrainFromTracerAnimation;

/// Moves oil from the slick being drilled into the ship's tank, a frame's share at a time.
class DrillingManager final : public engine::Component {
public:
    /// The sound id of the oil being sucked up, raised on playSound.
    static constexpr int SuckingOilSound = 3;

    /// The drilled source: a component that is an IOilArea.
    engine::Ref<engine::Component> oilAreaBase;
    /// Seconds it takes to fill an empty tank.
    engine::Ref<engine::SharedVariable<float>> currentDrillSpeed;
    Quorvel::Utility::Events::QV_FloatValueReference tankCapacity;
    bool startDrill = false;
    /// The amount taken this frame; the tank's AddOil listens.
    engine::Ref<engine::EventChannel<float>> onDrainOil;
    engine::Ref<engine::SharedVariable<bool>> isTankFull;
    engine::Ref<engine::EventChannel<engine::Void>> startDrillAnimation;
    engine::Ref<engine::EventChannel<engine::Void>> stopDrillAnimation;
    engine::Ref<engine::EventChannel<engine::Void>> StartTakeOil;
    engine::Ref<engine::EventChannel<engine::Void>> stopSound;
    /// Hidden when drilling stops.
    std::vector<engine::Ref<engine::GameObject>> notAllowedAreaFX;
    float amountPerSecond = 0.0f;
    engine::Ref<engine::EventChannel<int>> playSound;

    void StartDrillFromOilArea(engine::Ref<engine::GameObject> slick);
    /// The object is ignored: the ship drills one slick at a time.
    void StopDrilling(engine::Ref<engine::GameObject> slick);
    void DisableFX();

    /// Plays the drill animation and starts drilling the slick only once the drill has
    /// reached the water; without an animation drilling starts at once.
    static void StartWhenDrillArrives(engine::GameObject& slick, DrainFromTracerAnimation* animation,
                                      DrillingManager& drilling);

    void Reflect(engine::Reflector& r) override;

protected:
    void Update() override;

private:
    IOilArea* DrilledArea() const;
    bool TankIsFull() const;
    void Stop();
};

}  // namespace ocean
