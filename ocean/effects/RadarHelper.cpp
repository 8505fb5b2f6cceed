/*
 * Asks for radar pins through event channels. A helper holds what a pin needs, such as its icon,
 * size and position, and raises showRadar or hideRadar with its own game object as the payload.
 * The oil and platform variants choose an icon before asking, while the port variant first looks
 * up the pin of the player's current zone and also keeps the zone title and goal marker in step.
 */
#include "ocean/effects/RadarHelper.h"

#include "engine/core/World.h"
#include "engine/reflect/Reflector.h"
#include "ocean/effects/AreaLookup.h"

namespace ocean {

// Gives -1 when the pin is tied to no single area, either because allZones is set or because there
// is no pin object. That stays distinct from 0, which the lookup returns for a position outside
// every area.
int RadarHelper::associatedZone() const {
    if (allZones) return -1;
    const engine::GameObject* pin = pinPosition.Get();
    if (!pin) return -1;
    return AreaLookup::GetCurrentZone(world(), pin->transform().position());
}

void RadarHelper::Start() {
    // With HideOnStart the pin position is left alone too, so associatedZone gives -1 unless the
    // position was set elsewhere.
    if (HideOnStart) return;
    // Set before the request, so the pin has a position by the time the channel is raised.
    pinPosition = &gameObject();
    RequestShowRadar();
}

void RadarHelper::RaiseWithSelf(const engine::Ref<engine::EventChannel<engine::Ref<engine::GameObject>>>& channel) {
    // The payload is the game object and not this component. An unset channel makes the request do
    // nothing.
    if (auto* c = channel.Get()) c->Raise(engine::Ref<engine::GameObject>(&gameObject()));
}

void RadarHelper::RequestShowRadar() { RaiseWithSelf(showRadar); }

void RadarHelper::RequestHideRadar() { RaiseWithSelf(hideRadar); }

void RadarHelper::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("currentIcon", currentIcon);
    r.Field("showRadar", showRadar);
    r.Field("hideRadar", hideRadar);
    r.Field("isDirty", isDirty);
    r.Field("pinPosition", pinPosition);
    r.Field("HideOnStart", HideOnStart);
    r.Field("isPopping", isPopping);
    r.Field("isPoppingAlreadyPlayed", isPoppingAlreadyPlayed);
    r.Field("allZones", allZones);
    r.Field("setAtTop", setAtTop);
    r.Field("sizePercentage", sizePercentage);
    r.Field("poppingTime", poppingTime);
    r.Method("RequestShowRadar", &RadarHelper::RequestShowRadar);
    r.Method("RequestHideRadar", &RadarHelper::RequestHideRadar);
}

void OilTracerRadarHelper::ShowOilTracer() {
    // Icon and size are changed before the request goes out, so whoever handles it finds the new
    // values on the helper.
    currentIcon = oilTracer;
    sizePercentage = oilSizePercentage;
    RequestShowRadar();
}

void OilTracerRadarHelper::ShowBuildPlatform() {
    currentIcon = buildPlatform;
    sizePercentage = buildSizePercentage;
    RequestShowRadar();
}

void OilTracerRadarHelper::Reflect(engine::Reflector& r) {
    // The base fields come first; leaving this call out would drop the channels, pin and icon
    // settings from the derived type.
    RadarHelper::Reflect(r);
    r.Field("buildPlatform", buildPlatform);
    r.Field("oilTracer", oilTracer);
    r.Field("oilSizePercentage", oilSizePercentage);
    r.Field("buildSizePercentage", buildSizePercentage);
    r.Method("ShowOilTracer", &OilTracerRadarHelper::ShowOilTracer);
    r.Method("ShowBuildPlatform", &OilTracerRadarHelper::ShowBuildPlatform);
}

void PlatformRadar::ShowRadarFull() {
    // Just the icon differs between the two platform states; sizePercentage keeps its value.
    currentIcon = radarFull;
    RequestShowRadar();
}

void PlatformRadar::ShowRadarFill() {
    currentIcon = radarFill;
    RequestShowRadar();
}

void PlatformRadar::Reflect(engine::Reflector& r) {
    RadarHelper::Reflect(r);
    r.Field("radarFull", radarFull);
    r.Field("radarFill", radarFill);
    r.Method("ShowRadarFull", &PlatformRadar::ShowRadarFull);
    r.Method("ShowRadarFill", &PlatformRadar::ShowRadarFill);
}

// An unset variable reads as zone 0, which OnZoneChanged treats as the tutorial area.
int PortRadarHelper::PlayerZone() const {
    const engine::SharedVariable<int>* zone = currentPlayerZone.Get();
    return zone ? zone->Value() : 0;
}

void PortRadarHelper::RequestShowRadar() {
    // Looked up afresh on each request, because the pin belongs to the zone and not to this
    // object. A zone without a pin leaves the reference empty.
    pinPosition = AreaLookup::RadarPosition(world(), PlayerZone());
    RaiseWithSelf(showRadar);
}

void PortRadarHelper::OnZoneChanged() {
    RequestShowRadar();
    const int zone = PlayerZone();
    engine::GameObject* goal = zoneTarget.Get();
    engine::Text* title = zoneTitle.Get();
    if (zone != 0) {
        const engine::SharedVariable<int>* toUnlock = currentAreaToUnlock.Get();
        // The goal marker shows just in the area that is next to unlock. With area 3 to unlock,
        // zone 3 shows it and zone 2 hides it; an unset variable hides it as well.
        if (goal) goal->SetActive(toUnlock && toUnlock->Value() == zone);
        if (title) title->text = "Area " + std::to_string(zone);
    } else {
        // Zone 0 has no number in its title and no goal, even if the area to unlock is also 0.
        if (goal) goal->SetActive(false);
        if (title) title->text = TutorialAreaTitle;
    }
}

void PortRadarHelper::Reflect(engine::Reflector& r) {
    RadarHelper::Reflect(r);
    r.Field("player", player);
    r.Field("currentPlayerZone", currentPlayerZone);
    r.Field("currentAreaToUnlock", currentAreaToUnlock);
    r.Field("zoneTitle", zoneTitle);
    r.Field("zoneTarget", zoneTarget);
    r.Method("OnZoneChanged", &PortRadarHelper::OnZoneChanged);
}

}  // namespace ocean
