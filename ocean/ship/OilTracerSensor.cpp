/*
 * Turns trigger contacts into events and small world changes, choosing by the other collider's
 * tag. The ship's sensor raises one channel on entry and its counterpart on leaving, each with the
 * touched object. For platform areas it also enlarges the box on entry and restores it on leaving,
 * with the list of enlarged areas linking the two. The other two components publish a position
 * each update and destroy props on touch.
 */
#include "ocean/ship/OilTracerSensor.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflector.h"

namespace ocean {

namespace {
void RaiseWith(const engine::Ref<OilTracerSensor::ObjectChannel>& channel, engine::GameObject& object) {
    // An unassigned channel is skipped, so each event is optional.
    if (auto* c = channel.Get()) c->Raise(engine::Ref<engine::GameObject>(&object));
}
}  // namespace

bool OilTracerSensor::OriginalSizeOf(const engine::BoxCollider& area, engine::Vector3& size) const {
    for (const auto& [collider, original] : enlarged) {
        if (collider.Get() == &area) {
            size = original;
            return true;
        }
    }
    return false;
}

void OilTracerSensor::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    if (other.CompareTag(OilTracerTag)) {
        RaiseWith(StartDrainOilTracer, object);
    } else if (other.CompareTag(OilTracerPlatformTag)) {
        RaiseWith(ShowRebuildPlatformButton, object);
    } else if (other.CompareTag(PlatformOilAreaTag)) {
        if (auto* box = dynamic_cast<engine::BoxCollider*>(&other)) {
            engine::Vector3 original;
            // A second entry without a leave finds the stored size, so a side of 2 stays at 6
            // instead of growing to 18.
            if (!OriginalSizeOf(*box, original)) {
                original = box->size;
                // Entries whose collider no longer exists are dropped here, so the list does not
                // gather dead references.
                std::erase_if(enlarged, [](const auto& entry) { return !entry.first.Get(); });
                enlarged.emplace_back(engine::Ref<engine::BoxCollider>(box), original);
            }
            orignalSize = original;
            box->size = original * PlatformAreaGrowth;
        }
        // Raised after the resize, and also for an area whose collider is not a box, which keeps
        // its size.
        RaiseWith(StartDrillFromPlatform, object);
    }
}

void OilTracerSensor::OnTriggerExit(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    if (other.CompareTag(OilTracerTag)) {
        RaiseWith(StopDrainOilTracer, object);
    } else if (other.CompareTag(OilTracerPlatformTag)) {
        RaiseWith(HideRebuildPlatformButton, object);
    } else if (other.CompareTag(PlatformOilAreaTag)) {
        if (auto* box = dynamic_cast<engine::BoxCollider*>(&other)) {
            auto it = std::find_if(enlarged.begin(), enlarged.end(),
                                   [box](const auto& entry) { return entry.first.Get() == box; });
            // An area with no entry was not enlarged by this sensor, so its size is left alone;
            // the stop event still follows.
            if (it != enlarged.end()) {
                box->size = it->second;
                enlarged.erase(it);
            }
        }
        RaiseWith(StopDrillFromPlatform, object);
    }
}

void OilTracerSensor::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("StartDrainOilTracer", StartDrainOilTracer);
    r.Field("StopDrainOilTracer", StopDrainOilTracer);
    r.Field("ShowRebuildPlatformButton", ShowRebuildPlatformButton);
    r.Field("HideRebuildPlatformButton", HideRebuildPlatformButton);
    r.Field("StartDrillFromPlatform", StartDrillFromPlatform);
    r.Field("StopDrillFromPlatform", StopDrillFromPlatform);
    r.Field("orignalSize", orignalSize);
}

void DrillPositionManager::Update() {
    if (auto* shared = position.Get()) shared->SetValue(transform().position());
}

void DrillPositionManager::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("position", position);
}

void DrillTipSensor::OnTriggerEnter(engine::Collider& other) {
    // A tagged collider that is solid rather than a trigger is left in place.
    if (other.isTrigger && other.CompareTag(UnderWaterPropTag)) world().Destroy(other.gameObject());
}

}  // namespace ocean
