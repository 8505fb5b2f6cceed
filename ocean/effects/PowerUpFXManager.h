#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"

namespace ocean {

/// The power-up particles, one system per power-up level.
class PowerUpFXManager final : public engine::Component {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> listOfPowerUpsLevels;

    /// Hides every level's particles, then shows and plays those of `index`.
    void PlayPowerUp(int index);

    void Reflect(engine::Reflector& r) override;
};

}  // namespace ocean
