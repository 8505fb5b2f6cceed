/*
 * Turns a pointer press and release into one swipe. The press stores the start point and the
 * object under it; the release stores the end point and runs DetectSwipe, which checks the
 * distance, picks the longer axis and its sign, and hands the direction to SendSwipe. The distance
 * helpers all read the same two stored points, where _fingerUpPosition is the press and
 * _fingerDownPosition the release.
 */
#include "framework/input/SwipeDetector.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

namespace Quorvel::Utility {

void SwipeDetector::Update() {
    engine::Input& input = engine::Input::Of(world());
    if (input.GetPointerDown()) {
        // Both points start equal, so the measured distance is zero until the release moves one of
        // them.
        _fingerUpPosition = _fingerDownPosition = input.pointerPosition();
        _affectedObject = ObjectUnderPointer(input.pointerPosition());
    }
    // Not an else branch: a press and release seen in the same update are both handled. They share
    // one pointer position, so the distance is 0 and does not exceed the default minimum of 20.
    if (input.GetPointerUp()) {
        _fingerDownPosition = input.pointerPosition();
        DetectSwipe();
    }
}

// Casts a physics ray through the main camera, so only objects with a collider can be found.
// Without a camera, a physics world or a hit the swipe is still detected, just with no affected
// object.
engine::GameObject* SwipeDetector::ObjectUnderPointer(engine::Vector2 screenPoint) const {
    engine::Camera* camera = engine::Camera::Main(world());
    engine::PhysicsWorld* physics = world().GetSystem<engine::PhysicsWorld>();
    if (!camera || !physics) return nullptr;
    auto hit = physics->Raycast(camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0}));
    engine::Collider* collider = hit ? hit->collider.Get() : nullptr;
    if (!collider) return nullptr;
    engine::Log::Info(engine::Str("[QV] Swipe Object Hit ", collider->gameObject().Path()));
    return &collider->gameObject();
}

// Pressed at (100, 100) and released at (130, 180), the distances are 30 and 80: the vertical axis
// wins, and dy = 80 is positive, so the swipe is Up.
void SwipeDetector::DetectSwipe() {
    if (SwipeDistanceCheckMet()) {
        if (IsVerticalSwipe()) {
            const float dy = _fingerDownPosition.y - _fingerUpPosition.y;
            SendSwipe(dy > 0 ? SwipeDirection::Up : SwipeDirection::Down);
        } else {
            const float dx = _fingerDownPosition.x - _fingerUpPosition.x;
            SendSwipe(dx > 0 ? SwipeDirection::Right : SwipeDirection::Left);
        }
    }
    // Must follow SendSwipe, which still needs both points for its record. Afterwards the
    // distances read zero until the next release.
    _fingerUpPosition = _fingerDownPosition;
}

// Raises the channel of the one direction first, then onSwipe with the full record. Each channel
// is optional, and an unassigned one is skipped.
void SwipeDetector::SendSwipe(SwipeDirection direction) {
    engine::Ref<engine::EventChannel<engine::Void>> channel;
    switch (direction) {
        case SwipeDirection::Up:
            channel = swipeUp;
            break;
        case SwipeDirection::Down:
            channel = swipeDown;
            break;
        case SwipeDirection::Left:
            channel = swipeLeft;
            break;
        case SwipeDirection::Right:
            channel = swipeRight;
            break;
    }
    if (auto* c = channel.Get()) c->Raise();

    // The record runs from the press to the release.
    SwipeData data{_fingerUpPosition, _fingerDownPosition, direction, _affectedObject};
    if (auto* c = onSwipe.Get()) c->Raise(data);
    // Resolved after the listeners have run, so the log goes by the reference as they left it.
    engine::GameObject* affected = data.AffectedObject.Get();
    engine::Log::Info(engine::Str(
        "[QV] Direction ", engine::EnumName(direction), " StartPosition ", data.StartPosition, " EndPosition ",
        data.EndPosition, affected ? " AffectedObject " + affected->name() : std::string(" No affected object")));
}

bool SwipeDetector::IsVerticalSwipe() const { return VerticalMovementDistance() > HorizontalMovementDistance(); }

// Each axis is tested alone and strictly, not the straight-line length: with a minimum of 20, a
// move of (15, 15) is about 21 pixels long but does not count, and neither does exactly 20 along
// one axis.
bool SwipeDetector::SwipeDistanceCheckMet() const {
    return VerticalMovementDistance() > minDistanceForSwipe || HorizontalMovementDistance() > minDistanceForSwipe;
}

float SwipeDetector::VerticalMovementDistance() const { return std::fabs(_fingerDownPosition.y - _fingerUpPosition.y); }

float SwipeDetector::HorizontalMovementDistance() const {
    return std::fabs(_fingerDownPosition.x - _fingerUpPosition.x);
}

void SwipeDetector::Reflect(engine::Reflector& r) {
    r.Field("swipeUp", swipeUp);
    r.Field("swipeLeft", swipeLeft);
    r.Field("swipeRight", swipeRight);
    r.Field("swipeDown", swipeDown);
    r.Field("onSwipe", onSwipe);
    r.Field("minDistanceForSwipe", minDistanceForSwipe);
}

}  // namespace Quorvel::Utility
