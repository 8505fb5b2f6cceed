#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/EventChannel.h"
#include "engine/events/SharedVariable.h"
#include "engine/ui/Text.h"

namespace ocean {

/// A world object's pin on the radar. Show and hide requests go out on channels that the
/// radar manager listens to, with the helper's own object as the value.
class RadarHelper : public engine::Component {
public:
    RadarHelper() = default;

    /// Sprite name of the icon.
    std::string currentIcon;
    engine::Ref<engine::EventChannel<engine::Ref<engine::GameObject>>> showRadar;
    engine::Ref<engine::EventChannel<engine::Ref<engine::GameObject>>> hideRadar;
    bool isDirty = false;
    /// The object whose position the icon tracks.
    engine::Ref<engine::GameObject> pinPosition;
    bool HideOnStart = false;
    bool isPopping = false;
    bool isPoppingAlreadyPlayed = false;
    /// Shown in every area.
    bool allZones = false;
    /// Drawn above the other icons.
    bool setAtTop = false;
    /// Icon scale.
    float sizePercentage = 1.0f;
    /// Number of pop loops.
    int poppingTime = 0;

    /// -1 when shown in every area (or with no pin), else the area that holds the pin now.
    int associatedZone() const;

    virtual void RequestShowRadar();
    virtual void RequestHideRadar();

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
    void RaiseWithSelf(const engine::Ref<engine::EventChannel<engine::Ref<engine::GameObject>>>& channel);
};

/// The pin of an oil slick: its own icon as a slick and as a site to build a platform on.
class OilTracerRadarHelper final : public RadarHelper {
public:
    std::string buildPlatform;
    std::string oilTracer;
    float oilSizePercentage = 1.0f;
    float buildSizePercentage = 1.0f;

    void ShowOilTracer();
    void ShowBuildPlatform();

    void Reflect(engine::Reflector& r) override;
};

/// The pin of a platform: full or filling.
class PlatformRadar final : public RadarHelper {
public:
    std::string radarFull;
    std::string radarFill;

    void ShowRadarFull();
    void ShowRadarFill();

    void Reflect(engine::Reflector& r) override;
};

/// The port's pin, which points at the radar position of the area the ship is in.
class PortRadarHelper final : public RadarHelper {
public:
    static constexpr const char* TutorialAreaTitle = "Tutorial Area";

    engine::Ref<engine::Transform> player;
    engine::Ref<engine::SharedVariable<int>> currentPlayerZone;
    engine::Ref<engine::SharedVariable<int>> currentAreaToUnlock;
    engine::Ref<engine::Text> zoneTitle;
    engine::Ref<engine::GameObject> zoneTarget;

    void RequestShowRadar() override;
    /// Bound to the ship's area change.
    void OnZoneChanged();

    void Reflect(engine::Reflector& r) override;

private:
    int PlayerZone() const;
};

/// Marks the player's ship.
class PlayerShipRadarHelper final : public engine::Component {};

}  // namespace ocean
