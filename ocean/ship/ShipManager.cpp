/*
 * Puts the ship back at its saved position, reports its start area a moment later and saves the
 * position on pause and quit. Awake clears isDataInitalized and schedules InitData, which sets it;
 * until then OilTracerEntry postpones any slick entry. The slick methods only forward to that
 * class, which works on this component's public fields.
 */
#include "ocean/ship/ShipManager.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflector.h"
#include "ocean/effects/AreaLookup.h"
#include "ocean/save/SaveManager.h"
#include "ocean/ship/OilTracerEntry.h"

namespace ocean {

void ShipManager::Awake() {
    if (SaveManager* saves = SaveManager::Instance()) {
        std::unique_ptr<DataSaver> record = saves->LoadData(PlayerDataKey);
        // No record, or one of another type, gives null here, and the ship stays where the scene
        // placed it.
        if (const auto* saved = dynamic_cast<const PlayerData*>(record.get())) {
            engine::Vector3 p = transform().position();
            // The height comes from the scene, since SaveData stores only x and z.
            transform().SetPosition({saved->playerPositionX, p.y, saved->playerPositionZ});
        }
    }
    isDataInitalized = false;
    // The string matches the name registered in Reflect; keep the two the same when renaming.
    Invoke("InitData", InitDataDelay);
}

void ShipManager::InitData() {
    // Set before the event and the shared values go out, so a slick entry they lead to is no
    // longer postponed.
    isDataInitalized = true;
    const int zone = AreaLookup::GetCurrentZone(world(), transform().position());
    // Area 0 raises nothing, but its index and code are still published below.
    if (zone > 0) {
        if (auto* channel = showUIRequirements.Get()) channel->Raise();
    }
    if (auto* index = currentZoneIndex.Get()) index->SetValue(zone);
    if (auto* code = currentZoneAnalytics.Get()) code->SetValue(ZoneCode(zone));
}

void ShipManager::OnEnterOilTracer(engine::Ref<engine::GameObject> slick) { OilTracerEntry::Enter(*this, slick); }

void ShipManager::EnterOilTracerAfterInitIfNeeded() { OilTracerEntry::EnterAfterInit(*this); }

std::string ShipManager::ZoneCode(int zoneIndex) {
    char text[16];
    // Three digits is a minimum width: 0 gives "001", 11 gives "012" and 999 gives "1000". The
    // buffer has room for any 32-bit int.
    std::snprintf(text, sizeof text, "%03d", zoneIndex + 1);
    return text;
}

void ShipManager::SaveData() {
    SaveManager* saves = SaveManager::Instance();
    if (!saves) {
        engine::Log::Warning(
            "ShipManager: no save service while the world is ending; the ship's position is not saved");
        return;
    }
    // Made once, then reused with fresh coordinates by later saves.
    if (!playerData) playerData = std::make_unique<PlayerData>();
    const engine::Vector3 p = transform().position();
    playerData->playerPositionX = p.x;
    playerData->playerPositionZ = p.z;
    saves->RequestSaveDate(*playerData, DataSaverTypes::PlayerData);
}

void ShipManager::OnApplicationPause(bool paused) {
    // Coming back from a pause saves nothing.
    if (paused) SaveData();
}

void ShipManager::OnApplicationQuit() { SaveData(); }

void ShipManager::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("drainFromTracerAnimation", drainFromTracerAnimation);
    r.Field("drillManager", drillManager);
    r.Field("CurrentOilTracer", CurrentOilTracer);
    r.Field("startDrillScene", startDrillScene);
    r.Field("isTankFull", isTankFull);
    r.Field("collider", collider);
    r.Field("drillAnimationSceneSettings", drillAnimationSceneSettings);
    r.Field("showUIRequirements", showUIRequirements);
    r.Field("currentZoneIndex", currentZoneIndex);
    r.Field("currentZoneAnalytics", currentZoneAnalytics);
    r.Method("SaveData", &ShipManager::SaveData);
    r.Method("InitData", &ShipManager::InitData);
    r.Method("OnEnterOilTracer", &ShipManager::OnEnterOilTracer);
    r.Method("EnterOilTracerAfterInitIfNeeded", &ShipManager::EnterOilTracerAfterInitIfNeeded);
    r.Method("OnUpgrade", &ShipManager::OnUpgrade);
    r.Method("OnDrillAnimationFinished", &ShipManager::OnDrillAnimationFinished);
}

}  // namespace ocean
