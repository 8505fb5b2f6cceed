/*
 * Turns pointer movement into a smoothed direction value: a press sets the starting point, each
 * held frame blends in the latest step, and a release sets the direction to zero.
 */
#include "framework/input/InputManager.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "framework/format/SceneObjectUtils.h"

namespace Quorvel::Utility {

bool InputManager::IsTappingAUIElement() const { return SceneObjectUtils::IsTappingAUIElement(UILayer); }

void InputManager::Update() {
    engine::Input& input = engine::Input::Of(world());
    const engine::Vector2 pointer = input.pointerPosition();
    const engine::Vector2 screen = input.screenSize();
    auto fractionOfScreen = [&](engine::Vector2 from) {
        return engine::Vector2{screen.x > 0 ? (pointer.x - from.x) / screen.x : 0.0f,
                               screen.y > 0 ? (pointer.y - from.y) / screen.y : 0.0f};
    };
    if (input.GetPointerDown()) {
        // Stored first, so the difference on the next line is zero and smoothing left from an
        // earlier drag is dropped.
        lastPositionPixels = pointer;
        smoothedDelta = fractionOfScreen(lastPositionPixels);
    } else if (input.GetPointer()) {
        const engine::Vector2 raw = fractionOfScreen(lastPositionPixels);
        const auto* variable = snappiness.Get();
        const float s = variable ? engine::Mathf::Clamp01(variable->Value()) : 0.0f;
        // With s at 0.5, two steps of 0.1 give 0.05, then 0.075; without a snappiness variable s
        // is 0 and the value does not move.
        smoothedDelta = smoothedDelta + (raw - smoothedDelta) * s;
        origin = smoothedDelta;
        lastPositionPixels = pointer;
    } else if (input.GetPointerUp()) {
        origin = {};
    }
    if (auto* direction = inputDirection.Get()) direction->SetValue(origin);
}

void InputManager::Reflect(engine::Reflector& r) {
    r.Field("UILayer", UILayer);
    r.Field("snappiness", snappiness);
    r.Field("inputDirection", inputDirection);
}

}  // namespace Quorvel::Utility
