/*
 * Shows the particles of one power-up level at a time by switching their game objects off and on.
 */
#include "ocean/effects/PowerUpFXManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflector.h"

namespace ocean {

void PowerUpFXManager::PlayPowerUp(int index) {
    // Hiding comes before the range check, so an index out of range leaves no level showing. Empty
    // entries are skipped.
    for (const auto& ref : listOfPowerUpsLevels) {
        if (engine::ParticleSystem* fx = ref.Get()) fx->gameObject().SetActive(false);
    }
    if (index < 0 || static_cast<size_t>(index) >= listOfPowerUpsLevels.size()) {
        engine::Log::Warning(engine::Str("PowerUpFXManager on '", name(), "': no particles for power-up level ", index,
                                         " of ", listOfPowerUpsLevels.size()));
        return;
    }
    if (engine::ParticleSystem* fx = listOfPowerUpsLevels[static_cast<size_t>(index)].Get()) {
        // The loop above has just switched this object off, so it is made active again before
        // playing.
        fx->gameObject().SetActive(true);
        fx->Play();
    }
}

void PowerUpFXManager::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("listOfPowerUpsLevels", listOfPowerUpsLevels);
    r.Method("PlayPowerUp", &PowerUpFXManager::PlayPowerUp);
}

}  // namespace ocean
