/*
 * Turns a building's request into a UI trail that begins where the building appears on screen.
 * ShowTrail reads the resource type from the building's TrailBuildingFXManager, moves the effect
 * component to the projected point and then plays it. The effect is wired as a plain component and
 * reached through a cast to IResourceTrailFX.
 */
#include "ocean/effects/TrailFXWorldManager.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflector.h"
#include "engine/render/Camera.h"
#include "ocean/effects/TrailBuildingFXManager.h"

namespace ocean {

void TrailFXWorldManager::ShowTrail(engine::Ref<engine::GameObject> building) {
    engine::GameObject* source = building.Get();
    const TrailBuildingFXManager* trail = source ? source->GetComponent<TrailBuildingFXManager>() : nullptr;
    engine::Component* fxComponent = trailFXManager.Get();
    auto* fx = dynamic_cast<IResourceTrailFX*>(fxComponent);
    // Also covers an empty building reference, so source can be used freely below.
    if (!trail || !fx) {
        engine::Log::Warning(engine::Str(
            "TrailFXWorldManager on '", name(),
            "': ", !trail ? "the request comes from no trail building" : "no UI trail effect", "; no trail is shown"));
        return;
    }
    // The move must come before PlayFX, which starts from where the effect stands. With no main
    // camera the trail plays from the effect's present position.
    if (const engine::Camera* camera = engine::Camera::Main(world())) {
        fxComponent->transform().SetPosition(camera->WorldToScreenPoint(source->transform().position()));
    }
    fx->PlayFX(trail->resourceType);
}

// A marker at (3, 5, 2) is projected as (3, 0, 2). The result overwrites its position, so a second
// call starts from that screen point.
void TrailFXWorldManager::TestPosition() {
    engine::GameObject* marker = testPosition.Get();
    const engine::Camera* camera = engine::Camera::Main(world());
    if (!marker || !camera) return;
    engine::Vector3 p = marker->transform().position();
    p.y = 0.0f;
    marker->transform().SetPosition(camera->WorldToScreenPoint(p));
}

void TrailFXWorldManager::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("trailFXManager", trailFXManager);
    r.Field("testPosition", testPosition);
    r.Field("testPosition1", testPosition1);
    r.Field("copyOfMainCanvas", copyOfMainCanvas);
    r.Method("ShowTrail", &TrailFXWorldManager::ShowTrail);
    r.Method("TestPosition", &TrailFXWorldManager::TestPosition);
}

}  // namespace ocean
