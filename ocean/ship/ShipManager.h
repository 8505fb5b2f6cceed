#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/EventChannel.h"
#include "engine/events/EventTypes.h"
#include "engine/events/SharedVariable.h"
#include "engine/physics/Collider.h"
#include "ocean/save/DataSaver.h"
#include "ocean/ship/BoatDrillSettings.h"
#include "ocean/ship/DrainFromTracerAnimation.h"
#include "ocean/ship/DrillingManager.h"

namespace ocean {

/// Keeps the player's ship where the player left it and tells the game which area the ship
/// starts in.
class ShipManager final : public engine::Component {
public:
    /// Seconds after creation at which the start area is reported.
    static constexpr float InitDataDelay = 0.2f;
    static constexpr const char* PlayerDataKey = "PlayerData";

    engine::Ref<DrainFromTracerAnimation> drainFromTracerAnimation;
    engine::Ref<DrillingManager> drillManager;
    /// The slick being drilled.
    engine::Ref<engine::GameObject> CurrentOilTracer;
    engine::Ref<engine::EventChannel<engine::Void>> startDrillScene;
    /// The same variable as the drilling's tank-full flag.
    engine::Ref<engine::SharedVariable<bool>> isTankFull;
    engine::Ref<engine::BoxCollider> collider;
    engine::Ref<DrillAnimationSceneSettings> drillAnimationSceneSettings;
    /// Raised once after start-up when the ship is beyond the first area.
    engine::Ref<engine::EventChannel<engine::Void>> showUIRequirements;
    /// Made by the first save.
    std::unique_ptr<PlayerData> playerData;
    engine::Ref<engine::SharedVariable<int>> currentZoneIndex;
    /// The start area's index plus one as three digits ("001").
    engine::Ref<engine::SharedVariable<std::string>> currentZoneAnalytics;
    /// False until the delayed start-up step has run.
    bool isDataInitalized = false;

    /// Stores the ship's x and z under "PlayerData".
    void SaveData();
    void InitData();
    /// Bound to the sensor's slick-entry channel.
    void OnEnterOilTracer(engine::Ref<engine::GameObject> slick);
    void EnterOilTracerAfterInitIfNeeded();
    void OnUpgrade() {}
    void OnDrillAnimationFinished() {}

    /// "001" for area 0.
    static std::string ZoneCode(int zoneIndex);

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
};

}  // namespace ocean
