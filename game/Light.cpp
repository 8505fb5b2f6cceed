/*
 * Derives a light's direction from its object's transform and finds the light in use by searching
 * the world.
 */
#include "game/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflector.h"

namespace game {

engine::Vector3 Light::direction() const { return gameObject().transform().forward(); }

Light* Light::Find(engine::World& world) {
    for (Light* light : world.FindObjectsOfType<Light>()) {
        // Skipping disabled lights lets the next one in search order take over.
        if (light->enabled()) return light;
    }
    return nullptr;
}

void Light::Reflect(engine::Reflector& r) {
    r.Field("color", color);
    r.Field("intensity", intensity);
    r.Field("ambientColor", ambientColor);
}

}  // namespace game
