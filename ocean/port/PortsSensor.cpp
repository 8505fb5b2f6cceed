/*
 * Turns the sensor's trigger contacts into sale calls and scene events, choosing by the tag of the
 * other collider. Entering a sell area starts the sale first and raises sellOil after it, while
 * leaving one stops the sale and raises no event. Refinery buildings only raise events, and
 * colliders with another tag are ignored.
 */
#include "ocean/port/PortsSensor.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflector.h"
#include "ocean/selling/RefineryManager.h"
#include "ocean/selling/ShipRefineryManager.h"
#include "ocean/selling/ShipSellManager.h"
#include "ocean/ship/ShipTankManager.h"

namespace ocean {

void PortsSensor::Awake() { _tankManager = gameObject().GetComponentInParent<ShipTankManager>(); }

void PortsSensor::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& spot = other.gameObject();
    if (other.CompareTag(SellAreaTag)) {
        if (ShipSellManager* seller = shipSellManager.Get()) {
            // The refinery is looked up from the spot itself. When none is found no sale starts,
            // yet sellOil is still raised below.
            if (RefineryManager* refinery = RefineryAbove(&spot)) seller->StartSell(refinery, false, {});
        }
        sellOil.Raise(engine::Ref<engine::GameObject>(&spot));
    } else if (other.CompareTag(RefineryBuildingTag)) {
        onEnterRefineryBuilding.Raise(engine::Ref<engine::GameObject>(&spot));
    }
}

void PortsSensor::OnTriggerExit(engine::Collider& other) {
    engine::GameObject& spot = other.gameObject();
    if (other.CompareTag(SellAreaTag)) {
        if (ShipSellManager* seller = shipSellManager.Get()) seller->StopSell(true);
    } else if (other.CompareTag(RefineryBuildingTag)) {
        onExitRefineryBuilding.Raise(engine::Ref<engine::GameObject>(&spot));
    }
}

void PortsSensor::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("sellOil", sellOil);
    r.Field("onEnterRefineryBuilding", onEnterRefineryBuilding);
    r.Field("onExitRefineryBuilding", onExitRefineryBuilding);
    r.Field("shipSellManager", shipSellManager);
}

}  // namespace ocean
