/*
 * Keeps a tank's oil amount and, separately, a flag that says it is full. AddOil raises the
 * amount, lets CheckIsTankFull set the flag and raise the event, then saves. The amount goes into
 * the ship's record and the flag into the preferences, so each is loaded on its own path. A
 * falling amount does not clear the flag; a sale or the start of a power-up does.
 */
#include "ocean/ship/ShipTankManager.h"

#include <algorithm>

#include "engine/reflect/Reflector.h"
#include "engine/storage/Preferences.h"

namespace ocean {

void ShipTankManager::Awake() { Invoke("LoadTankFullState", LoadTankStateDelay); }

void ShipTankManager::LoadData(std::shared_ptr<ComponentSaveDataBase> data) {
    const auto* record = dynamic_cast<const TankSaveData*>(data.get());
    // A missing record or one of another type means an empty tank. The amount is read before the
    // data is moved on to the base class.
    currentOilAmountInTank.Value(record ? record->currentOilAmount : 0.0f);
    TankComponentDataHandler::LoadData(std::move(data));
}

bool ShipTankManager::InfiniteTank() const {
    const auto* infinite = isInfinity.Get();
    return infinite && infinite->Value();
}

float ShipTankManager::GetCapacity() const {
    // A helper's own capacity takes precedence over the shared one; with neither, the capacity is
    // 0.
    if (const engine::Component* helper = shipHelperManager.Get()) {
        if (const auto* source = dynamic_cast<const IHelperTankCapacity*>(helper)) return source->GetHelperCapacity();
    }
    const auto* shared = capacity.Get();
    return shared ? shared->Value() : 0.0f;
}

// A capacity of 100 and a fill time of 20 s give 5 units per second. The fill time must be above
// zero.
float ShipTankManager::GetAmountPerSecond() const { return GetCapacity() / tankFillSpeed.Value(); }

void ShipTankManager::AddOil(float amount) {
    if (InfiniteTank()) {
        // No limit and no full check here, so the amount can pass the capacity.
        currentOilAmountInTank.Value(Amount() + amount);
        SaveData();
        return;
    }
    const float limit = GetCapacity();
    if (Amount() >= limit) {
        // A tank left at capacity without its flag (after a power-up, or a flag cleared by
        // hand) would otherwise keep the drill taking oil that it refuses.
        if (!isTankFull.Value()) CheckIsTankFull();
        return;
    }
    // The upper bound is kept at zero or more because std::clamp requires it not to be below the
    // lower one.
    float next = std::clamp(Amount() + amount, 0.0f, std::max(limit, 0.0f));
    // With a limit of 100, 95 plus 2.5 gives 97.5, which is above 97 and becomes 100. Assigning
    // the limit itself lets the comparison in CheckIsTankFull succeed.
    if (next > limit - FullSnap) next = limit;
    currentOilAmountInTank.Value(next);
    CheckIsTankFull();
    SaveData();
}

void ShipTankManager::SetCurrentCapacity(float newAmount) { currentOilAmountInTank.Value(newAmount); }

void ShipTankManager::CheckIsTankFull() {
    if (Amount() < GetCapacity()) return;
    isTankFull.Value(true);
    onTankIsFull.Raise();
}

void ShipTankManager::SaveData() { TankComponentDataHandler::SaveData(Amount()); }

// Only the flag changes; the oil stays in the tank.
void ShipTankManager::TankPowerUpStarted() { isTankFull.Value(false); }

void ShipTankManager::OnOilSold() { isTankFull.Value(false); }

void ShipTankManager::OnTankFullChanged(bool value) {
    // The key is the same for every tank, so only a tank with loadTankState set may write it.
    if (!loadTankState) return;
    if (engine::Preferences* prefs = engine::Preferences::Current()) prefs->SetInt(TankFullKey, value ? 1 : 0);
}

void ShipTankManager::LoadTankFullState() {
    if (!loadTankState) return;
    const engine::Preferences* prefs = engine::Preferences::Current();
    // With no store or no saved value the tank counts as not full.
    const bool full = prefs && prefs->GetInt(TankFullKey, 0) == 1;
    isTankFull.Value(full);
    // Raised again so that listeners learn of a tank that was already full when loaded.
    if (full) onTankIsFull.Raise();
}

void ShipTankManager::Reflect(engine::Reflector& r) {
    TankComponentDataHandler::Reflect(r);
    r.Field("currentOilAmountInTank", currentOilAmountInTank);
    r.Field("onTankIsFull", onTankIsFull);
    r.Field("isTankFull", isTankFull);
    r.Field("tankFillSpeed", tankFillSpeed);
    r.Field("shipHelperManager", shipHelperManager);
    r.Field("capacity", capacity);
    r.Field("isInfinity", isInfinity);
    r.Field("loadTankState", loadTankState);
    r.Method("AddOil", &ShipTankManager::AddOil);
    r.Method("SetCurrentCapacity", &ShipTankManager::SetCurrentCapacity);
    r.Method("CheckIsTankFull", &ShipTankManager::CheckIsTankFull);
    // The cast picks the overload without arguments, since the base class's SaveData is visible
    // here too.
    r.Method("SaveData", static_cast<void (ShipTankManager::*)()>(&ShipTankManager::SaveData));
    r.Method("TankPowerUpStarted", &ShipTankManager::TankPowerUpStarted);
    r.Method("OnOilSold", &ShipTankManager::OnOilSold);
    r.Method("OnTankFullChanged", &ShipTankManager::OnTankFullChanged);
    r.Method("LoadTankFullState", &ShipTankManager::LoadTankFullState);
}

}  // namespace ocean
