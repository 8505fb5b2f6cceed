#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/SharedVariable.h"

namespace Quorvel::Utility {

/// A test mover: slides its object along its own right and forward axes by the two axis values.
class InputManager_PlayerMovementTest final : public engine::Component {
public:
    engine::Ref<engine::SharedVariable<float>> horizontal;
    engine::Ref<engine::SharedVariable<float>> vertical;
    /// World units per second at an axis value of 1.
    float speed = 1.0f;

    void Reflect(engine::Reflector& r) override;

protected:
    void Update() override;
};

}  // namespace Quorvel::Utility
