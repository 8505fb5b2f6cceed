#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/events/SharedVariable.h"
#include "framework/input/InputTypes.h"

namespace Quorvel::Utility {

/// Touch steering: every frame the direction value is the finger's movement in the last frame
/// as a fraction of the screen's width and height, smoothed per frame by `snappiness`. It is
/// measured per frame, so the game must hold its 60 frames per second.
class InputManager final : public engine::Component, public IInputManager {
public:
    /// A layer mask: the layer of the UI pointer test.
    int32_t UILayer = 10;
    engine::Ref<engine::SharedVariable<float>> snappiness;
    engine::Ref<engine::SharedVariable<engine::Vector2>> inputDirection;

    void Init() override {}
    void Clean() override {}
    bool IsTappingAUIElement() const;

    /// Screen pixels, y up.
    engine::Vector2 lastPosition() const { return lastPositionPixels; }
    engine::Vector2 mouseOrigin() const { return origin; }
    engine::Vector2 lastDeltaX() const { return smoothedDelta; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Update() override;

private:
    engine::Vector2 lastPositionPixels;
    engine::Vector2 origin;
    engine::Vector2 smoothedDelta;
};

}  // namespace Quorvel::Utility
