#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Transform;
class TweenSystem;

/// How a rotation tween turns: the shortest way to the end rotation, or through the
/// Euler angles as given, so that 0 to 720 degrees turns twice.
enum class RotateMode { Fast, FastBeyond360 };

/// Making tweens. Value tweens, sequences and delayed calls belong to the current world;
/// Transform tweens to the transform's world, with the transform as their target, so
/// they die with it and Tween::Kill(transform) finds them. Durations are seconds; a
/// tween plays on scaled time unless SetUpdate(true).
class Tween {
public:
    /// Tweens a float, int, Vector2, Vector3, Vector4, Color or Quaternion from the value
    /// the getter reads when the tween starts to `end`.
    template <class T>
    static TweenHandle To(std::function<std::type_identity_t<T>()> getter,
                          std::function<void(std::type_identity_t<T>)> setter, T end, float duration);
    template <class T>
    static TweenHandle To(World& world, std::function<std::type_identity_t<T>()> getter,
                          std::function<void(std::type_identity_t<T>)> setter, T end, float duration);
    /// A float from `from` to `to`, handed to `onValue` at each update.
    static TweenHandle Value(float from, float to, float duration, std::function<void(float)> onValue);
    /// Calls `callback` after `delay` seconds: a tween with nothing to move.
    static TweenHandle DelayedCall(float delay, std::function<void()> callback);
    static SequenceHandle Sequence();

    /// These act on the current world's tweens outside sequences; they return how many.
    static int Kill(std::string_view id, bool complete = false);
    /// A game object also stands for the tweens targeting its components.
    static int Kill(const Object& target, bool complete = false);
    static int KillAll(bool complete = false);
    static int Play(std::string_view id);
    static int Pause(std::string_view id);
    static bool IsTweening(std::string_view id);
    static bool IsTweening(const Object& target);

    static TweenHandle Move(Transform& t, Vector3 end, float duration);
    /// World height only: x and z follow whatever else moves the object meanwhile.
    static TweenHandle MoveY(Transform& t, float end, float duration);
    static TweenHandle LocalMove(Transform& t, Vector3 end, float duration);
    static TweenHandle LocalMoveX(Transform& t, float end, float duration);
    static TweenHandle LocalMoveY(Transform& t, float end, float duration);
    static TweenHandle LocalMoveZ(Transform& t, float end, float duration);
    static TweenHandle Scale(Transform& t, Vector3 end, float duration);
    static TweenHandle Scale(Transform& t, float end, float duration);
    /// World rotation to Euler angles in degrees.
    static TweenHandle Rotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
    static TweenHandle LocalRotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
    static TweenHandle LocalRotate(Transform& t, Quaternion end, float duration);
    /// Turns to face a world point, as seen from where the transform is now.
    static TweenHandle LookAt(Transform& t, Vector3 worldPoint, float duration, Vector3 up = Vector3::up());

    /// A punch leaves from the start value towards start + punch, swings `vibrato` times
    /// with fading strength and comes to rest at the start. Elasticity 0 keeps it on the
    /// punch side; 1 swings as far to the other side.
    static TweenHandle PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
    static TweenHandle PunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
    /// `punch` in Euler degrees.
    static TweenHandle PunchRotation(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
    /// A shake jumps `vibrato` times to random offsets of up to `strength` per axis, each
    /// turned by up to `randomness` degrees from the opposite of the last, and ends at the
    /// start; with `fadeOut` the offsets shrink towards the end.
    static TweenHandle ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                                     float randomness = 90.0f, bool fadeOut = true);
    static TweenHandle ShakePosition(Transform& t, float duration, float strength = 1.0f, int vibrato = 10,
                                     float randomness = 90.0f, bool fadeOut = true);
    static TweenHandle ShakeScale(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                                  float randomness = 90.0f, bool fadeOut = true);
    /// `strength` in Euler degrees.
    static TweenHandle ShakeRotation(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                                     float randomness = 90.0f, bool fadeOut = true);

private:
    /// The world's system; null (with an error in the log) when there is no world.
    static TweenSystem* SystemOf(World* world);
    /// The current world's system when it has one; asking never makes one.
    static TweenSystem* CurrentSystem();
    static TweenHandle Register(World* world, std::shared_ptr<detail::TweenCore> core, float duration);
    template <class T, class Get, class Set>
    static TweenHandle OnTransform(Transform& t, Get get, Set set, T end, float duration);
    enum class Channel { LocalPosition, LocalScale, LocalRotation };
    /// A tween that adds offset(eased fraction) to the channel's start value.
    static TweenHandle Shape(Transform& t, Channel channel, float duration, std::function<Vector3(float)> offset);
    static TweenHandle Punch(Transform& t, Channel channel, Vector3 punch, float duration, int vibrato, float elasticity);
    static TweenHandle Shake(Transform& t, Channel channel, float duration, Vector3 strength, int vibrato,
                             float randomness, bool fadeOut);
};

template <class T>
TweenHandle Tween::To(World& world, std::function<std::type_identity_t<T>()> getter,
                      std::function<void(std::type_identity_t<T>)> setter, T end, float duration) {
    auto core = std::make_shared<detail::Tweener<T>>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->endValue = end;
    if (!core->getter || !core->setter) {
        Log::Error("Tween::To needs both a getter and a setter");
        return {};
    }
    return Register(&world, std::move(core), duration);
}

template <class T>
TweenHandle Tween::To(std::function<std::type_identity_t<T>()> getter,
                      std::function<void(std::type_identity_t<T>)> setter, T end, float duration) {
    World* world = World::Current();
    if (!world) {
        Log::Error("Tween::To without a world");
        return {};
    }
    return To<T>(*world, std::move(getter), std::move(setter), end, duration);
}

}  // namespace engine
