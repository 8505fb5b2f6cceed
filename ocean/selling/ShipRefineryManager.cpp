/*
 * Turns the ship's arrival at a refinery, and the start and stop of a sale, into a sale and hose
 * movement. Handlers receive a scene object and look up its refinery with RefineryAbove; one
 * component passes it to the ship's seller, the two animation components attach the hose to the
 * boat's outlet. Those two remember the refinery, because their stop calls do not say which one to
 * release. SellFX stands apart and only runs action lists set up in the scene.
 */
#include "ocean/selling/ShipRefineryManager.h"

#include "engine/reflect/Reflector.h"
#include "ocean/selling/RefineryManager.h"
#include "ocean/selling/ShipSellManager.h"
#include "ocean/ship/BoatMeshHandler.h"
#include "ocean/ship/ShipTankManager.h"
#include "ocean/ship/ShipUpgradeBehaviour.h"

namespace ocean {

// A null object gives null, so callers need just one check for both a missing object and an object
// outside a refinery.
RefineryManager* RefineryAbove(engine::GameObject* object) {
    return object ? object->GetComponentInParent<RefineryManager>() : nullptr;
}

namespace {
// The ship, its mesh handler and the outlet are looked up in turn, and a gap gives an empty
// reference. Callers pass the result on as it is, so a hose can be given an empty target.
engine::Ref<engine::Transform> OutletOf(const engine::Ref<ShipUpgradeBehaviour>& ship) {
    ShipUpgradeBehaviour* upgrade = ship.Get();
    BoatMeshHandler* boat = upgrade ? upgrade->GetMeshHandler() : nullptr;
    return boat ? boat->output : engine::Ref<engine::Transform>();
}
}  // namespace

void ShipRefineryManager::Awake() {
    if (!tankManager.Get()) tankManager = GetComponent<ShipTankManager>();
}

void ShipRefineryManager::OnEnterRefineryBuilding(engine::Ref<engine::GameObject> building) {
    RefineryManager* refinery = RefineryAbove(building.Get());
    ShipSellManager* seller = shipSellManager.Get();
    if (!refinery || !seller) return;
    // False sends the money to the player instead of a warehouse, and the empty callback means an
    // early stop notifies nobody. StartSell refuses a running sale, so entering again midway
    // changes nothing.
    seller->StartSell(refinery, false, {});
}

void ShipRefineryManager::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("tankManager", tankManager);
    r.Field("shipSellManager", shipSellManager);
    r.Method("OnEnterRefineryBuilding", &ShipRefineryManager::OnEnterRefineryBuilding);
}

void SellFX::Start() {
    if (auto* square = squareMesh.Get()) squareMaterial = square->material();
}

void SellFX::StartFX() { onStart.Invoke(); }

void SellFX::StopFX() { onStop.Invoke(); }

void SellFX::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("squareMesh", squareMesh);
    r.Field("squareMaterial", squareMaterial);
    r.Field("RefID", RefID);
    r.Field("onStart", onStart);
    r.Field("onStop", onStop);
    r.Method("StartFX", &SellFX::StartFX);
    r.Method("StopFX", &SellFX::StopFX);
}

void ShipAnimationManager::Awake() { myBody = GetComponent<engine::Rigidbody>(); }

void ShipAnimationManager::StartSellAnimation(engine::Ref<engine::GameObject> sellArea) {
    RefineryManager* refinery = RefineryAbove(sellArea.Get());
    // Stored before the null check, so an area without a refinery clears the previous one and a
    // later stop does not touch its hose.
    currentSellManager = refinery;
    if (!refinery) return;
    // Drives the hose directly, so the refinery's startSellToRefinery event is not raised on this
    // path.
    if (auto* hose = refinery->hose.Get()) hose->StartAttach(OutletOf(shipUpgradeBehaviour));
}

void ShipAnimationManager::StopSellAnimation() {
    RefineryManager* refinery = currentSellManager.Get();
    if (!refinery) return;
    if (auto* hose = refinery->hose.Get()) hose->StartDeAttach();
}

void ShipAnimationManager::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("myBody", myBody);
    r.Field("shipUpgradeBehaviour", shipUpgradeBehaviour);
    r.Field("currentSellManager", currentSellManager);
    r.Method("StartSellAnimation", &ShipAnimationManager::StartSellAnimation);
    r.Method("StopSellAnimation", &ShipAnimationManager::StopSellAnimation);
}

void RefineryShipAnimation::OnEnterRefineryManager(engine::Ref<engine::GameObject> building) {
    RefineryManager* refinery = RefineryAbove(building.Get());
    currentRefineryManager = refinery;
    // Goes through the refinery, which also raises its start event when it has a hose.
    if (refinery) refinery->StartAttach(OutletOf(shipUpgradeBehaviour));
}

// The object being left is ignored; the refinery remembered on entry is released.
void RefineryShipAnimation::OnExitRefineryManager(engine::Ref<engine::GameObject>) { StopAttach(); }

void RefineryShipAnimation::StopAttach() {
    if (RefineryManager* refinery = currentRefineryManager.Get()) refinery->StopAttach();
}

void RefineryShipAnimation::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("shipUpgradeBehaviour", shipUpgradeBehaviour);
    r.Field("currentRefineryManager", currentRefineryManager);
    r.Method("OnEnterRefineryManager", &RefineryShipAnimation::OnEnterRefineryManager);
    r.Method("OnExitRefineryManager", &RefineryShipAnimation::OnExitRefineryManager);
    r.Method("StopAttach", &RefineryShipAnimation::StopAttach);
}

}  // namespace ocean
