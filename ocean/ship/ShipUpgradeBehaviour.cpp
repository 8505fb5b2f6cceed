/*
 * Swaps the boat model when the ship level changes and applies the tank and drill levels to the
 * model shown. OnShipLevelUpgraded empties the holder, instantiates the template for the level and
 * then runs the other two handlers, which reach the model through GetMeshHandler. The levels are
 * read from shared variables during each call, so they must be up to date before it.
 */
#include "ocean/ship/ShipUpgradeBehaviour.h"

#include "engine/content/Instantiate.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflector.h"
#include "ocean/ship/BoatMeshHandler.h"

namespace ocean {

namespace {
// An unassigned variable counts as level 0, which selects the first entry of ships.
int LevelOf(const engine::Ref<engine::SharedVariable<int>>& level) {
    const auto* v = level.Get();
    return v ? v->Value() : 0;
}
}  // namespace

BoatMeshHandler* ShipUpgradeBehaviour::GetMeshHandler() { return BoatMeshHandler::Resolve(meshHandler, &gameObject()); }

void ShipUpgradeBehaviour::OnShipLevelUpgraded() {
    // The held handler belongs to the model about to be destroyed. Dropping it first means that
    // none of the early returns below leaves it in the field.
    meshHandler.Reset();
    engine::Transform* holder = parent.Get();
    if (!holder) return;
    // Going from the last child down keeps the remaining indices valid even if a destroyed child
    // leaves the list at once.
    for (size_t i = holder->childCount(); i > 0; --i) world().Destroy(holder->GetChild(i - 1).gameObject());
    const int level = LevelOf(shipLevel);
    // An empty slot is treated like a level outside the list.
    if (level < 0 || static_cast<size_t>(level) >= ships.size() || !ships[static_cast<size_t>(level)].Get()) {
        engine::Log::Error(engine::Str("ShipUpgradeBehaviour: no boat model for ship level ", level));
        return;
    }
    engine::GameObject* model = engine::Instantiate(*ships[static_cast<size_t>(level)].Get(), &holder->gameObject());
    if (!model) return;
    model->transform().SetLocalPosition(engine::Vector3::zero());
    model->transform().SetLocalRotation(engine::Quaternion::identity());
    meshHandler = model->GetComponentInChildren<BoatMeshHandler>(true);
    // A new model comes as its template was made; without this it would show the first tank
    // and engine whatever the ship has bought.
    OnTankUpgraded();
    OnDrillUpgraded();
}

void ShipUpgradeBehaviour::OnTankUpgraded() {
    BoatMeshHandler* handler = GetMeshHandler();
    if (!handler) return;
    handler->UpgradeBoatTanks(LevelOf(tankLevel));
    engine::Vector3 p = transform().localPosition();
    // Sets z outright instead of adding to it, so repeated calls do not pile up: an offset of 1.5
    // with 3 entries in tanks gives 4.5. The count is read after the tanks have been upgraded.
    p.z = offset * static_cast<float>(handler->tanks.size());
    transform().SetLocalPosition(p);
}

void ShipUpgradeBehaviour::OnDrillUpgraded() {
    if (BoatMeshHandler* handler = GetMeshHandler()) handler->UpgradeBoatEngine(LevelOf(drillLevel));
}

void ShipUpgradeBehaviour::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("ships", ships);
    r.Field("parent", parent);
    r.Field("shipLevel", shipLevel);
    r.Field("tankLevel", tankLevel);
    r.Field("drillLevel", drillLevel);
    r.Field("meshHandler", meshHandler);
    r.Field("myCollider", myCollider);
    r.Field("offset", offset);
    r.Method("OnShipLevelUpgraded", &ShipUpgradeBehaviour::OnShipLevelUpgraded);
    r.Method("OnTankUpgraded", &ShipUpgradeBehaviour::OnTankUpgraded);
    r.Method("OnDrillUpgraded", &ShipUpgradeBehaviour::OnDrillUpgraded);
}

}  // namespace ocean
