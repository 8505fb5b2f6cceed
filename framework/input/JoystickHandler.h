#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace Quorvel::Utility {

/// Shrinks the on-screen joystick during a mini-game and restores it afterwards.
class JoystickHandler final : public engine::Component {
public:
    std::vector<engine::Ref<engine::Image>> images;
    /// Authored, not read.
    float showAlpha = 1.0f;
    /// Authored, not read.
    float miniGameAlpha = 1.0f;
    float miniGameScale = 1.0f;
    /// The local scale the joystick was created with.
    engine::Vector3 originalScale = engine::Vector3::one();

    void HandleMinigame();
    void Show();

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
};

}  // namespace Quorvel::Utility
