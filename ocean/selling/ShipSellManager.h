#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/events/SharedVariable.h"
#include "engine/tween/TweenHandle.h"
#include "framework/events/QV_EventReference.h"

namespace ocean {

class RefineryManager;
class ShipTankManager;

/// Sells a ship's whole tank at a refinery: the whole units are priced and paid at the start,
/// then the tank runs down visibly over the sell time.
class ShipSellManager final : public engine::Component {
public:
    Quorvel::Utility::Events::QV_VoidEventReference onAllOilSold;
    engine::Ref<RefineryManager> currentRefineryManager;
    /// Seconds the visible emptying takes.
    engine::Ref<engine::SharedVariable<float>> sellSpeed;
    /// A sale is running.
    bool _startReduceCapacity = false;
    /// This object's tank when not set.
    engine::Ref<ShipTankManager> _tankManager;
    Quorvel::Utility::Events::QV_SceneObjectEventReference startSellAnimation;
    Quorvel::Utility::Events::QV_VoidEventReference stopSellAnimation;
    engine::TweenHandle tween;
    /// Called when a running sale is stopped before the tank has run down.
    std::function<void()> _onForceStop;

    /// `addMoneyImmediate` sends the proceeds to the area's warehouse (helpers) instead of the
    /// player. Refused while a sale runs, and for an empty tank.
    void StartSell(engine::Ref<RefineryManager> refinery, bool addMoneyImmediate, std::function<void()> onForceStop);
    void StopSell(bool isMainShip);
    void OnForceStop(float, bool isMainShip);

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;

private:
    ShipTankManager* Tank();
    void EndSale(bool isMainShip);
    void Complete(bool isMainShip);
};

}  // namespace ocean
