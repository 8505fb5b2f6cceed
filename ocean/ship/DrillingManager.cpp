/*
 * Takes a share of oil from one slick each frame, announces it on a channel and removes the same
 * amount from the slick. StartWhenDrillArrives hands StartDrillFromOilArea to the drill animation
 * as a callback; that sets startDrill, and Update works while it holds. Stop clears it when the
 * slick is empty or gone, the tank is full, or StopDrilling is called. Fullness is learned only
 * from the shared isTankFull, which this class does not write.
 */
#include "ocean/ship/DrillingManager.h"

#include "engine/core/World.h"
#include "engine/reflect/Reflector.h"
#include "ocean/oil/IOilArea.h"
#include "ocean/ship/DrainFromTracerAnimation.h"

namespace ocean {

// The Ref holds a plain Component, so the interface is recovered by a cast; nullptr means there is
// no slick to drain.
IOilArea* DrillingManager::DrilledArea() const {
    engine::Component* c = oilAreaBase.Get();
    return c ? dynamic_cast<IOilArea*>(c) : nullptr;
}

bool DrillingManager::TankIsFull() const {
    const auto* full = isTankFull.Get();
    return full && full->Value();
}

void DrillingManager::StartDrillFromOilArea(engine::Ref<engine::GameObject> slick) {
    if (TankIsFull()) return;
    engine::GameObject* target = slick.Get();
    IOilArea* area = target ? FindOilArea(*target) : nullptr;
    if (!area) {
        engine::Log::Warning("DrillingManager: the object to drill holds no oil source; drilling does not start");
        return;
    }
    const auto* speed = currentDrillSpeed.Get();
    // currentDrillSpeed divides as a time: capacity 60 and 30 seconds give 2 per second, and a
    // larger value drills more slowly.
    amountPerSecond = tankCapacity.Value() / (speed ? speed->Value() : 0.0f);
    oilAreaBase = dynamic_cast<engine::Component*>(area);
    startDrill = true;
    if (auto* channel = startDrillAnimation.Get()) channel->Raise();
    if (auto* channel = StartTakeOil.Get()) channel->Raise();
    if (auto* channel = playSound.Get()) channel->Raise(SuckingOilSound);
}

void DrillingManager::Update() {
    if (!startDrill) return;
    IOilArea* area = DrilledArea();
    if (!area || area->GetCurrentAmount() <= 0.0f || TankIsFull()) {
        Stop();
        return;
    }
    float amount = amountPerSecond * world().time().deltaTime;
    // Caps the last share at what is left: at 2 per second a 0.02 second frame asks for 0.04, but
    // a slick holding 0.03 gives 0.03.
    if (area->GetCurrentAmount() <= amount) amount = area->GetCurrentAmount();
    if (auto* channel = onDrainOil.Get()) channel->Raise(amount);
    // The tank's listeners may have ended the slick's object; look it up again.
    if (IOilArea* still = DrilledArea()) still->DecreaseOilByAmount(amount);
}

void DrillingManager::StopDrilling(engine::Ref<engine::GameObject>) { Stop(); }

void DrillingManager::Stop() {
    if (!startDrill) return;
    // Cleared before the channels are raised, so a listener that calls StopDrilling returns at
    // once instead of stopping twice.
    startDrill = false;
    if (auto* channel = stopDrillAnimation.Get()) channel->Raise();
    DisableFX();
    if (IOilArea* area = DrilledArea()) area->OnStop();
    if (auto* channel = stopSound.Get()) channel->Raise();
}

void DrillingManager::DisableFX() {
    for (const auto& fx : notAllowedAreaFX) {
        if (auto* go = fx.Get()) go->SetActive(false);
    }
}

void DrillingManager::StartWhenDrillArrives(engine::GameObject& slick, DrainFromTracerAnimation* animation,
                                            DrillingManager& drilling) {
    // The callback may run only after the descent, when either object may be gone, so both are
    // held as Refs and looked up then.
    engine::Ref<engine::GameObject> slickRef(&slick);
    engine::Ref<DrillingManager> drillingRef(&drilling);
    auto start = [slickRef, drillingRef] {
        if (auto* d = drillingRef.Get()) d->StartDrillFromOilArea(slickRef);
    };
    if (animation) {
        animation->StartDrainAnimation(start);
    } else {
        start();
    }
}

void DrillingManager::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("oilAreaBase", oilAreaBase);
    r.Field("currentDrillSpeed", currentDrillSpeed);
    r.Field("tankCapacity", tankCapacity);
    r.Field("startDrill", startDrill);
    r.Field("onDrainOil", onDrainOil);
    r.Field("isTankFull", isTankFull);
    r.Field("startDrillAnimation", startDrillAnimation);
    r.Field("stopDrillAnimation", stopDrillAnimation);
    r.Field("StartTakeOil", StartTakeOil);
    r.Field("stopSound", stopSound);
    r.Field("notAllowedAreaFX", notAllowedAreaFX);
    r.Field("amountPerSecond", amountPerSecond);
    r.Field("playSound", playSound);
    r.Method("StartDrillFromOilArea", &DrillingManager::StartDrillFromOilArea);
    r.Method("StopDrilling", &DrillingManager::StopDrilling);
    r.Method("DisableFX", &DrillingManager::DisableFX);
}

}  // namespace ocean
