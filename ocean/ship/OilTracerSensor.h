#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/events/EventChannel.h"
#include "engine/events/SharedVariable.h"
#include "engine/physics/Collider.h"

namespace ocean {

/// The ship's sensor for slicks, rebuildable spots and platform drain areas.
class OilTracerSensor final : public engine::Component {
public:
    static constexpr const char* OilTracerTag = "OilTracer";
    static constexpr const char* OilTracerPlatformTag = "OilTracerPlatform";
    static constexpr const char* PlatformOilAreaTag = "PlatformOilArea";
    /// A platform's drain area grows by this on every axis while the ship is in it.
    static constexpr float PlatformAreaGrowth = 3.0f;

    using ObjectChannel = engine::EventChannel<engine::Ref<engine::GameObject>>;
    engine::Ref<ObjectChannel> StartDrainOilTracer;
    engine::Ref<ObjectChannel> StopDrainOilTracer;
    engine::Ref<ObjectChannel> ShowRebuildPlatformButton;
    engine::Ref<ObjectChannel> HideRebuildPlatformButton;
    engine::Ref<ObjectChannel> StartDrillFromPlatform;
    engine::Ref<ObjectChannel> StopDrillFromPlatform;
    /// The size the last enlarged collider had before it was enlarged.
    engine::Vector3 orignalSize;

    /// The size a platform area had before the ship enlarged it; false when it is not enlarged.
    bool OriginalSizeOf(const engine::BoxCollider& area, engine::Vector3& size) const;

    void Reflect(engine::Reflector& r) override;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    /// Each enlarged area with its own size, so that overlapping areas and a second enter
    /// without a leave never grow an area from its enlarged size or restore another's.
    std::vector<std::pair<engine::Ref<engine::BoxCollider>, engine::Vector3>> enlarged;
};

/// Keeps a shared position on the drill tip's world position.
class DrillPositionManager final : public engine::Component {
public:
    engine::Ref<engine::SharedVariable<engine::Vector3>> position;

    void Reflect(engine::Reflector& r) override;

protected:
    void Update() override;
};

/// Clears the underwater props the drill tip touches.
class DrillTipSensor final : public engine::Component {
public:
    static constexpr const char* UnderWaterPropTag = "UnderWaterProp";

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace ocean
