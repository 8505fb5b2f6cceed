#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/EventChannel.h"
#include "engine/events/EventTypes.h"
#include "engine/events/SharedVariable.h"
#include "ocean/effects/HoseSplineGrower.h"
#include "ocean/resources/ResourceTypes.h"
#include "ocean/selling/SpawnerCollectables.h"

namespace ocean {

class IHelpersSellQueue;

/// A refinery's pricing: the whole units of a tank at the price per unit, doubled while the
/// money power-up runs.
class SellManager final : public engine::Component {
public:
    /// Price of one unit of oil in the refinery's resource.
    engine::Ref<engine::SharedVariable<float>> OilPricePerLiter;
    engine::Ref<engine::SharedVariable<float>> sellFXDuration;
    /// No sale is running.
    bool isAnimationStopped = true;
    engine::Ref<SpawnerCollectables> moneyEffect;
    /// The price multiplier: 1, or 2 while the money power-up runs.
    int powerUp = 1;
    engine::Ref<engine::EventChannel<engine::Void>> ShowPowerups;
    /// Set once the platform tutorial has finished.
    bool waitToShowPowerup = false;

    /// The proceeds of `amount` units, as the money effect reports them.
    bool Sell(float amount, bool addMoneyImmediate, float& remainder, ResourceType type);
    float Proceeds(float amount) const;
    void StartSell();
    void StopSell(bool isMainShip);
    void OnRunOutOfOil();
    void OnPlatformTutorialFinished();
    void OnPowerupStarted();
    void OnPowerupFinished();

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override { powerUp = 1; }
};

/// A refinery building: prices a ship's tank in its resource and grows its hose to the ship.
class RefineryManager : public engine::Component {
public:
    ResourceType resourceType = ResourceType::Oil;
    engine::Ref<HoseSplineGrower> hose;
    engine::Ref<SpawnerCollectables> moneyEffect;
    engine::Ref<engine::EventChannel<engine::Void>> startSellToRefinery;
    /// The refinery's queue of helper ships.
    engine::Ref<engine::Component> helpersSellManager;
    engine::Ref<SellManager> sellManager;
    engine::Ref<engine::EventChannel<engine::Ref<engine::GameObject>>> focusCameraOnBuilding;
    engine::Ref<engine::Component> unLockTerrainAnimation;

    bool Sell(float amount, bool addMoneyImmediate, float& remainder);
    void StopSell(bool isMainShip);
    void StartSell() {}
    void StartAttach(engine::Ref<engine::Transform> target);
    void StopAttach();
    /// The queue's arrival spot, or the refinery's own position without a queue.
    engine::Vector3 GetParkPositionQueue();
    void AddHelperToQueue(engine::Ref<engine::Component> helper);
    void OnCurrentShipFinishSell(bool useAnimation);
    /// The building was paid for.
    virtual void OnUnLock();
    void ShowMeshWithAnimation();

    void Reflect(engine::Reflector& r) override;

private:
    IHelpersSellQueue* Queue() const;
};

/// The money refinery.
class SellMoneyBuilding final : public RefineryManager {};

}  // namespace ocean
