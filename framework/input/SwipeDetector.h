#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/events/EventChannel.h"
#include "engine/events/EventTypes.h"
#include "framework/input/SwipeData.h"

namespace Quorvel::Utility {

/// Raises a swipe when the primary pointer is released more than `minDistanceForSwipe` pixels
/// from where it was pressed; the longer axis decides, ties go to horizontal.
class SwipeDetector final : public engine::Component {
public:
    engine::Ref<engine::EventChannel<engine::Void>> swipeUp;
    engine::Ref<engine::EventChannel<engine::Void>> swipeLeft;
    engine::Ref<engine::EventChannel<engine::Void>> swipeRight;
    engine::Ref<engine::EventChannel<engine::Void>> swipeDown;
    engine::Ref<engine::EventChannel<SwipeData>> onSwipe;
    /// Pixels.
    float minDistanceForSwipe = 20.0f;

    bool IsVerticalSwipe() const;
    bool SwipeDistanceCheckMet() const;
    float VerticalMovementDistance() const;
    float HorizontalMovementDistance() const;

    void Reflect(engine::Reflector& r) override;

protected:
    void Update() override;

private:
    void DetectSwipe();
    void SendSwipe(SwipeDirection direction);
    engine::GameObject* ObjectUnderPointer(engine::Vector2 screenPoint) const;

    /// The release point once the finger is lifted.
    engine::Vector2 _fingerDownPosition;
    /// The press point.
    engine::Vector2 _fingerUpPosition;
    engine::Ref<engine::GameObject> _affectedObject;
};

}  // namespace Quorvel::Utility
