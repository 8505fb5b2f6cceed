/*
 * Keeps a rigid body afloat by pushing it up at its buoyancy points on each physics step.
 * FixedUpdate gets the surface from Water, compares it with the points and adds the forces, while
 * isUnderWater remembers which drag was set last so that SwitchState runs on a change and not on
 * every step.
 */
#include "ocean/effects/FloatingDuck.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflector.h"

namespace ocean {

const IWaterSurface* FloatingDuck::Water() {
    // The cast gives null both for an empty reference and for a component that is not a water
    // surface.
    if (auto* found = dynamic_cast<const IWaterSurface*>(waterManager.Get())) return found;
    // The tag search runs once, even when it fails, so water that appears later is not picked up
    // by it.
    if (waterSearched) return nullptr;
    waterSearched = true;
    engine::GameObject* water = world().FindWithTag(WaterTag);
    if (!water) return nullptr;
    for (size_t i = 0; i < water->componentCount(); ++i) {
        engine::Component& c = water->componentAt(i);
        if (auto* surface = dynamic_cast<const IWaterSurface*>(&c)) {
            waterManager = &c;
            return surface;
        }
    }
    return nullptr;
}

void FloatingDuck::Awake() {
    if (!rigidBody) rigidBody = GetComponent<engine::Rigidbody>();
}

void FloatingDuck::FixedUpdate() {
    engine::Rigidbody* body = rigidBody.Get();
    if (!body) return;
    const IWaterSurface* water = Water();
    int under = 0;
    for (const auto& ref : floaters) {
        const engine::Transform* floater = ref.Get();
        if (!floater) continue;
        const engine::Vector3 at = floater->position();
        // Read per point, so waves can lift one end of the body more than the other. Without water
        // the last height stays in use.
        if (water) waterHeight = water->WaterHeight(at);
        if (at.y >= waterHeight) continue;
        ++under;
        // With floatingPower 15, water at 2 and the point at 1.5, the push is 15 * 0.5 = 7.5.
        body->AddForceAtPosition(engine::Vector3::up() * (floatingPower * (waterHeight - at.y)), at,
                                 engine::ForceMode::Force);
        if (!isUnderWater) {
            isUnderWater = true;
            SwitchState(true);
        }
    }
    if (under == 0 && isUnderWater) {
        isUnderWater = false;
        SwitchState(false);
    }
}

void FloatingDuck::SwitchState(bool underWater) {
    engine::Rigidbody* body = rigidBody.Get();
    if (!body) return;
    body->drag = underWater ? underWaterDrag : airDrag;
    body->angularDrag = underWater ? underWaterAngularDrag : airAngularDrag;
}

void FloatingDuck::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("underWaterDrag", underWaterDrag);
    r.Field("underWaterAngularDrag", underWaterAngularDrag);
    r.Field("airDrag", airDrag);
    r.Field("airAngularDrag", airAngularDrag);
    r.Field("floatingPower", floatingPower);
    r.Field("rigidBody", rigidBody);
    r.Field("floaters", floaters);
    r.Field("floatersParent", floatersParent);
}

}  // namespace ocean
