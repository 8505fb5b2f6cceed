/*
 * Runs one sale at a time for a ship: the refinery pays at the start, then a tween counts the tank
 * down to zero. _startReduceCapacity is true from an accepted StartSell until EndSale, and the
 * tween steps, Complete and StopSell do nothing without it. A sale ends through Complete, which
 * raises onAllOilSold, or through a stop, which calls the starter's callback. Both go through
 * EndSale.
 */
#include "ocean/selling/ShipSellManager.h"

#include <cmath>

#include "engine/reflect/Reflector.h"
#include "engine/tween/Tween.h"
#include "ocean/selling/RefineryManager.h"
#include "ocean/ship/ShipTankManager.h"

namespace ocean {

void ShipSellManager::Awake() {
    if (!_tankManager.Get()) _tankManager = GetComponent<ShipTankManager>();
}

ShipTankManager* ShipSellManager::Tank() { return _tankManager.Get(); }

void ShipSellManager::StartSell(engine::Ref<RefineryManager> refinery, bool addMoneyImmediate,
                                std::function<void()> onForceStop) {
    // A second start would replace the running sale's refinery and callback.
    if (_startReduceCapacity) return;
    _onForceStop = std::move(onForceStop);
    currentRefineryManager = refinery;
    ShipTankManager* tank = Tank();
    RefineryManager* buyer = refinery.Get();
    if (!tank || tank->Amount() <= 0.0f) return;
    if (!buyer) {
        engine::Log::Error("ShipSellManager: a sale without a refinery; nothing is sold");
        return;
    }
    // Set before the payment, so a StartSell triggered by the payment itself is refused.
    _startReduceCapacity = true;
    // Only whole units are sold: a tank of 37.8 pays for 37 and counts down from 37, and the 0.8
    // is dropped.
    const int units = static_cast<int>(std::trunc(tank->Amount()));
    float remainder = 0.0f;
    (void)buyer->Sell(static_cast<float>(units), addMoneyImmediate, remainder);
    // The whole tank is paid for now, so the saved tank is empty now: a quit or an early stop
    // during the emptying must not leave oil that a later sale prices again.
    tank->SaveData(0.0f);
    tank->SetCurrentCapacity(static_cast<float>(units));

    engine::Ref<ShipSellManager> self(this);
    engine::Ref<ShipTankManager> tankRef(tank);
    const auto* seconds = sellSpeed.Get();
    tween = engine::Tween::To<int>([units] { return units; },
                                   [self, tankRef](int value) {
                                       ShipSellManager* me = self.Get();
                                       ShipTankManager* t = tankRef.Get();
                                       // The flag is checked as well as the references, so a late
                                       // step cannot refill a tank that a stop has already set to
                                       // zero.
                                       if (me && t && me->_startReduceCapacity)
                                           t->SetCurrentCapacity(static_cast<float>(value));
                                   },
                                   0, seconds ? seconds->Value() : 0.0f)
                .OnComplete([self, addMoneyImmediate] {
                    if (ShipSellManager* me = self.Get()) me->Complete(addMoneyImmediate);
                });
    if (startSellAnimation.Selected()) startSellAnimation.Raise(engine::Ref<engine::GameObject>(&buyer->gameObject()));
    tank->isTankFull.Value(false);
}

void ShipSellManager::Complete(bool isMainShip) {
    if (!_startReduceCapacity) return;
    if (ShipTankManager* tank = Tank()) tank->SetCurrentCapacity(0.0f);
    // Dropped without a call, since the sale was not cut short.
    _onForceStop = nullptr;
    EndSale(isMainShip);
    // Raised after EndSale has cleared the flag, so a listener can start the next sale at once.
    onAllOilSold.Raise();
}

void ShipSellManager::StopSell(bool isMainShip) {
    if (!_startReduceCapacity) return;
    // Paid in full at the start: what the emptying had not yet shown is gone too.
    if (ShipTankManager* tank = Tank()) tank->SetCurrentCapacity(0.0f);
    EndSale(isMainShip);
    // Moved out and cleared before the call, because the callback may start a new sale that stores
    // its own callback; clearing afterwards would erase that one. The explicit null is needed
    // since a moved-from std::function has an unspecified value.
    std::function<void()> callback = std::move(_onForceStop);
    _onForceStop = nullptr;
    if (callback) callback();
}

void ShipSellManager::EndSale(bool isMainShip) {
    tween.Kill();
    // Cleared before the events below, so a listener that calls StopSell returns at once instead
    // of ending the sale twice.
    _startReduceCapacity = false;
    stopSellAnimation.Raise();
    if (RefineryManager* refinery = currentRefineryManager.Get()) refinery->StopSell(isMainShip);
    if (ShipTankManager* tank = Tank()) tank->SaveData();
}

void ShipSellManager::OnForceStop(float, bool isMainShip) {
    // Taken out first, so the StopSell below finds no callback and it runs once. Here it runs
    // while the sale still counts as running, whereas StopSell calls it after the end.
    std::function<void()> callback = std::move(_onForceStop);
    _onForceStop = nullptr;
    if (callback) callback();
    StopSell(isMainShip);
}

void ShipSellManager::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("onAllOilSold", onAllOilSold);
    r.Field("currentRefineryManager", currentRefineryManager);
    r.Field("sellSpeed", sellSpeed);
    r.Field("_startReduceCapacity", _startReduceCapacity);
    r.Field("_tankManager", _tankManager);
    r.Field("startSellAnimation", startSellAnimation);
    r.Field("stopSellAnimation", stopSellAnimation);
    r.Method("StopSell", &ShipSellManager::StopSell);
}

}  // namespace ocean
