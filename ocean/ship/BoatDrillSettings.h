#pragma once

#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/events/SharedVariable.h"
#include "engine/reflect/Reflector.h"

namespace ocean {

/// The pump's shader values ("_Pump_intensity", "_Pump_Size", "_Pump_Speed").
struct PumpAnimationData {
    float pumpIntensity = 0.0f;
    float pumpSize = 0.0f;
    float pumpSpeed = 0.0f;

    void Reflect(engine::Reflector& r) {
        r.Field("pumpIntensity", pumpIntensity);
        r.Field("pumpSize", pumpSize);
        r.Field("pumpSpeed", pumpSpeed);
    }
};

struct DrillAreaSettings {
    float cylinderPos = 0.0f;
    float Yposition = 0.0f;

    void Reflect(engine::Reflector& r) {
        r.Field("cylinderPos", cylinderPos);
        r.Field("Yposition", Yposition);
    }
};

/// The drill view of one boat level.
struct BoatDrillSettings {
    float parkOffset = 0.0f;
    float underWaterGroundOffest = 0.0f;
    float cameraZoom = 0.0f;
    float colliderScale = 0.0f;
    float offsetInSellArea = 0.0f;
    DrillAreaSettings drillAreaSettings;

    void Reflect(engine::Reflector& r) {
        r.Field("parkOffset", parkOffset);
        r.Field("underWaterGroundOffest", underWaterGroundOffest);
        r.Field("cameraZoom", cameraZoom);
        r.Field("colliderScale", colliderScale);
        r.Field("offsetInSellArea", offsetInSellArea);
        r.Field("drillAreaSettings", drillAreaSettings);
    }
};

/// The drill view settings per boat level.
class DrillAnimationSceneSettings final : public engine::Asset {
public:
    std::vector<ocean::BoatDrillSettings> BoatDrillSettings;
    engine::Ref<engine::SharedVariable<int>> currentBoatLevel;

    /// The entry of the current boat level; nullptr when the level has none. Do not keep the
    /// pointer past the call.
    const ocean::BoatDrillSettings* GetDrillSettings() const;

    void Reflect(engine::Reflector& r) override;
};

}  // namespace ocean
