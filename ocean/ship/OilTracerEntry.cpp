/*
 * Takes the ship into a slick: it remembers the slick, then starts the drill scene and hands over
 * to the drilling, or waits for the ship's start-up step.
 */
#include "ocean/ship/OilTracerEntry.h"

#include "engine/tween/Tween.h"
#include "ocean/ship/DrillingManager.h"
#include "ocean/ship/ShipManager.h"

namespace ocean {

void OilTracerEntry::Enter(ShipManager& ship, engine::Ref<engine::GameObject> slick) {
    if (const auto* full = ship.isTankFull.Get(); full && full->Value()) return;
    // Stored before the start-up check because the retry reads the slick from here; a slick
    // entered meanwhile replaces it.
    ship.CurrentOilTracer = slick;
    if (!ship.isDataInitalized) {
        engine::Ref<ShipManager> shipRef(&ship);
        engine::Tween::DelayedCall(RetryDelay, [shipRef] {
            if (ShipManager* s = shipRef.Get()) EnterAfterInit(*s);
        }).SetLink(ship);
        return;
    }
    engine::GameObject* target = slick.Get();
    DrillingManager* drilling = ship.drillManager.Get();
    // Checked before the event, so the scene never starts without a slick and a drilling manager.
    if (!target || !drilling) return;
    if (auto* channel = ship.startDrillScene.Get()) channel->Raise();
    DrillingManager::StartWhenDrillArrives(*target, ship.drainFromTracerAnimation.Get(), *drilling);
}

void OilTracerEntry::EnterAfterInit(ShipManager& ship) {
    if (ship.CurrentOilTracer.Get()) Enter(ship, ship.CurrentOilTracer);
}

}  // namespace ocean
