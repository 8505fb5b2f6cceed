/*
 * Prices a ship's oil and forwards sale, hose and helper-queue requests to the components that
 * carry them out. RefineryManager::Sell adds its resource type and calls SellManager::Sell, which
 * turns the amount into money and passes it to the money effect; the overflow flag and the
 * remainder come back along the same path. Event handlers set the multiplier and the tutorial flag
 * that later sales and stops read. Queue calls go through Queue(), so a refinery without a queue
 * still answers them.
 */
#include "ocean/selling/RefineryManager.h"

#include "engine/reflect/Reflector.h"
#include "ocean/selling/IHelpersSellQueue.h"

namespace ocean {

// A missing price counts as 0. The amount is not rounded here, so the caller passes whole units:
// 20 units at a price of 1.5 give 30, or 60 with powerUp at 2.
float SellManager::Proceeds(float amount) const {
    const auto* price = OilPricePerLiter.Get();
    return (price ? price->Value() : 0.0f) * amount * static_cast<float>(powerUp);
}

bool SellManager::Sell(float amount, bool addMoneyImmediate, float& remainder, ResourceType type) {
    // Cleared before the effect is checked, so the early return leaves no stale remainder with the
    // caller.
    remainder = 0.0f;
    SpawnerCollectables* effect = moneyEffect.Get();
    if (!effect) {
        engine::Log::Error("SellManager: no money effect; the sale pays nothing");
        return false;
    }
    return effect->AddMoney(Proceeds(amount), addMoneyImmediate, type, remainder);
}

void SellManager::StartSell() { isAnimationStopped = false; }

// The argument is not read: once the tutorial flag is set, a stop for either kind of ship raises
// ShowPowerups.
void SellManager::StopSell(bool) {
    isAnimationStopped = true;
    if (waitToShowPowerup) {
        if (auto* channel = ShowPowerups.Get()) channel->Raise();
    }
}

void SellManager::OnRunOutOfOil() { isAnimationStopped = true; }

void SellManager::OnPlatformTutorialFinished() { waitToShowPowerup = true; }

// Assigned rather than multiplied, so a repeated start stays at 2 and a single finish returns to
// 1. A sale that is already paid keeps the multiplier it was priced with.
void SellManager::OnPowerupStarted() { powerUp = 2; }

void SellManager::OnPowerupFinished() { powerUp = 1; }

void SellManager::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("OilPricePerLiter", OilPricePerLiter);
    r.Field("sellFXDuration", sellFXDuration);
    r.Field("isAnimationStopped", isAnimationStopped);
    r.Field("moneyEffect", moneyEffect);
    r.Field("powerUp", powerUp);
    r.Field("ShowPowerups", ShowPowerups);
    r.Field("waitToShowPowerup", waitToShowPowerup);
    r.Method("StartSell", &SellManager::StartSell);
    r.Method("StopSell", &SellManager::StopSell);
    r.Method("OnRunOutOfOil", &SellManager::OnRunOutOfOil);
    r.Method("OnPlatformTutorialFinished", &SellManager::OnPlatformTutorialFinished);
    r.Method("OnPowerupStarted", &SellManager::OnPowerupStarted);
    r.Method("OnPowerupFinished", &SellManager::OnPowerupFinished);
}

bool RefineryManager::Sell(float amount, bool addMoneyImmediate, float& remainder) {
    remainder = 0.0f;
    SellManager* pricing = sellManager.Get();
    if (!pricing) {
        engine::Log::Error(engine::Str("RefineryManager '", name(), "': no pricing; the sale pays nothing"));
        return false;
    }
    return pricing->Sell(amount, addMoneyImmediate, remainder, resourceType);
}

void RefineryManager::StopSell(bool isMainShip) {
    if (auto* pricing = sellManager.Get()) pricing->StopSell(isMainShip);
}

void RefineryManager::StartAttach(engine::Ref<engine::Transform> target) {
    HoseSplineGrower* grower = hose.Get();
    // Without a hose the start event is not raised either.
    if (!grower) return;
    grower->StartAttach(target);
    if (auto* channel = startSellToRefinery.Get()) channel->Raise();
}

void RefineryManager::StopAttach() {
    if (auto* grower = hose.Get()) grower->StartDeAttach();
}

// The field holds a plain component, so the cast finds the interface. An empty reference and a
// component of another class both give null and a warning, and the callers then skip the call or
// use a fallback.
IHelpersSellQueue* RefineryManager::Queue() const {
    IHelpersSellQueue* queue = dynamic_cast<IHelpersSellQueue*>(helpersSellManager.Get());
    if (!queue) engine::Log::Warning(engine::Str("RefineryManager '", name(), "': no helper sell queue"));
    return queue;
}

engine::Vector3 RefineryManager::GetParkPositionQueue() {
    IHelpersSellQueue* queue = Queue();
    return queue ? queue->GetParkPositionQueue() : transform().position();
}

void RefineryManager::AddHelperToQueue(engine::Ref<engine::Component> helper) {
    if (IHelpersSellQueue* queue = Queue()) queue->AddHelperToQueue(helper);
}

void RefineryManager::OnCurrentShipFinishSell(bool useAnimation) {
    if (IHelpersSellQueue* queue = Queue()) queue->OnCurrentShipFinishSell(useAnimation);
}

void RefineryManager::OnUnLock() { ShowMeshWithAnimation(); }

void RefineryManager::ShowMeshWithAnimation() {
    if (auto* channel = focusCameraOnBuilding.Get()) channel->Raise(engine::Ref<engine::GameObject>(&gameObject()));
}

void RefineryManager::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("resourceType", resourceType);
    r.Field("hose", hose);
    r.Field("moneyEffect", moneyEffect);
    r.Field("startSellToRefinery", startSellToRefinery);
    r.Field("helpersSellManager", helpersSellManager);
    r.Field("sellManager", sellManager);
    r.Field("focusCameraOnBuilding", focusCameraOnBuilding);
    r.Field("unLockTerrainAnimation", unLockTerrainAnimation);
    r.Method("StopSell", &RefineryManager::StopSell);
    r.Method("StartSell", &RefineryManager::StartSell);
    r.Method("StartAttach", &RefineryManager::StartAttach);
    r.Method("StopAttach", &RefineryManager::StopAttach);
    r.Method("OnCurrentShipFinishSell", &RefineryManager::OnCurrentShipFinishSell);
    r.Method("OnUnLock", &RefineryManager::OnUnLock);
    r.Method("ShowMeshWithAnimation", &RefineryManager::ShowMeshWithAnimation);
}

}  // namespace ocean
