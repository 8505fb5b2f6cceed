/*
 * Builds tweens and hands them to the TweenSystem of a world. Plain transform tweens go through
 * OnTransform, which wraps a getter and a setter around one property; punches and shakes go
 * through Shape, which adds a computed offset to the start value. Both paths end in Register,
 * which sets the duration, adds the core to the system and returns a handle made from a weak
 * pointer. The calls that find tweens by id or target look only in the current world and never
 * create a system.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

/// Adds a shaped offset to a transform channel's start value.
class ShapeTween final : public detail::TweenCore {
public:
    Ref<Transform> transform;
    // Tween::Channel as an int. The switch in Render depends on the order of that enum: 0 is
    // position, 1 is scale, anything else is rotation.
    int channel = 0;
    std::function<Vector3(float)> offset;

protected:
    // Stores the values that Render adds to. Each update starts again from them, so offsets do not
    // pile up and an offset of zero restores the start exactly.
    void Startup() override {
        Transform* t = transform.Get();
        if (!t) return;
        startPosition = t->localPosition();
        startScale = t->localScale();
        startRotation = t->localRotation();
    }
    void Render(int64_t loop, float fraction) override {
        Transform* t = transform.Get();
        if (!t) return;
        Vector3 o = offset(Eased(loop, fraction));
        switch (channel) {
            case 0: t->SetLocalPosition(startPosition + o); break;
            case 1: t->SetLocalScale(startScale + o); break;
            // The offset is in Euler degrees and multiplies from the right, so it turns about the
            // axes of the start rotation.
            default: t->SetLocalRotation(startRotation * Quaternion::Euler(o)); break;
        }
    }

private:
    Vector3 startPosition;
    Vector3 startScale;
    Quaternion startRotation;
};

// Draws points in a cube and keeps those inside the unit ball, because normalizing the corners too
// would favour the diagonals. Points very near the centre are dropped since their direction is
// unreliable. About half the draws pass, so 16 failures in a row, which give the fixed direction,
// are very rare.
Vector3 RandomUnit(std::mt19937& rng) {
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    for (int i = 0; i < 16; ++i) {
        Vector3 v{d(rng), d(rng), d(rng)};
        float m = v.sqrMagnitude();
        if (m > 1e-4f && m <= 1.0f) return v.normalized();
    }
    return Vector3::right();
}

}  // namespace

// Adds the system to the world on first use, unlike CurrentSystem.
TweenSystem* Tween::SystemOf(World* world) {
    if (!world) {
        Log::Error("Tweens need a world, and there is none");
        return nullptr;
    }
    return &world->GetOrAddSystem<TweenSystem>();
}

TweenHandle Tween::Register(World* world, std::shared_ptr<detail::TweenCore> core, float duration) {
    TweenSystem* system = SystemOf(world);
    if (!system) return {};
    // ExactSeconds turns 0.3f into 0.3, so the end is not pushed later by float rounding. A
    // negative duration becomes 0.
    core->duration = std::max(0.0, detail::ExactSeconds(duration));
    // Taken before the move below leaves core empty.
    std::weak_ptr<detail::TweenCore> weak = core;
    system->Add(std::move(core), *world);
    return TweenHandle(std::move(weak));
}

TweenHandle Tween::Value(float from, float to, float duration, std::function<void(float)> onValue) {
    if (!onValue) {
        Log::Error("Tween::Value needs a callback for the value");
        return {};
    }
    return To<float>([from] { return from; }, std::move(onValue), to, duration);
}

TweenHandle Tween::DelayedCall(float delay, std::function<void()> callback) {
    // The tween has no length, so the delay is all the time it takes. Delay and callback are
    // attached after registering, which relies on the system not completing the tween inside Add.
    TweenHandle h = To<float>([] { return 0.0f; }, [](float) {}, 0.0f, 0.0f);
    h.SetDelay(delay).OnComplete(std::move(callback));
    return h;
}

// Null means no world or no tween system yet; the callers below report that as 0 or false, the
// same as finding no match.
TweenSystem* Tween::CurrentSystem() {
    World* w = World::Current();
    return w ? w->GetSystem<TweenSystem>() : nullptr;
}

SequenceHandle Tween::Sequence() {
    auto core = std::make_shared<detail::SequenceCore>();
    std::weak_ptr<detail::TweenCore> weak = core;
    // Register returns a plain TweenHandle, so its result only shows whether registering worked;
    // the SequenceHandle is made from the weak pointer kept above.
    if (!Register(World::Current(), std::move(core), 0.0f).IsActive()) return {};
    return SequenceHandle(std::move(weak));
}

int Tween::Kill(std::string_view id, bool complete) {
    TweenSystem* s = CurrentSystem();
    return s ? s->Kill(id, complete) : 0;
}

int Tween::Kill(const Object& target, bool complete) {
    TweenSystem* s = CurrentSystem();
    return s ? s->Kill(target, complete) : 0;
}

int Tween::KillAll(bool complete) {
    TweenSystem* s = CurrentSystem();
    return s ? s->KillAll(complete) : 0;
}

int Tween::Play(std::string_view id) {
    TweenSystem* s = CurrentSystem();
    return s ? s->Play(id) : 0;
}

int Tween::Pause(std::string_view id) {
    TweenSystem* s = CurrentSystem();
    return s ? s->Pause(id) : 0;
}

bool Tween::IsTweening(std::string_view id) {
    TweenSystem* s = CurrentSystem();
    return s && s->IsTweening(id);
}

bool Tween::IsTweening(const Object& target) {
    TweenSystem* s = CurrentSystem();
    return s && s->IsTweening(target);
}

// T follows from the type of the end value, and with it the way of blending: float, Vector3 or
// Quaternion. The lambdas hold a Ref, not the reference t, because the tween can outlive the
// transform; once it is gone the getter gives T{} and the setter does nothing.
template <class T, class Get, class Set>
TweenHandle Tween::OnTransform(Transform& t, Get get, Set set, T end, float duration) {
    Ref<Transform> ref(&t);
    auto core = std::make_shared<detail::Tweener<T>>();
    core->getter = [ref, get]() -> T {
        Transform* x = ref.Get();
        return x ? get(*x) : T{};
    };
    core->setter = [ref, set](T v) {
        if (Transform* x = ref.Get()) set(*x, v);
    };
    core->endValue = end;
    core->target = Ref<Object>(&t);
    // Uses the transform's own world, which need not be the current one.
    return Register(&t.world(), std::move(core), duration);
}

TweenHandle Tween::Move(Transform& t, Vector3 end, float duration) {
    return OnTransform(
        t, [](Transform& x) { return x.position(); }, [](Transform& x, Vector3 v) { x.SetPosition(v); }, end,
        duration);
}

TweenHandle Tween::LocalMove(Transform& t, Vector3 end, float duration) {
    return OnTransform(
        t, [](Transform& x) { return x.localPosition(); }, [](Transform& x, Vector3 v) { x.SetLocalPosition(v); },
        end, duration);
}

// Reads the whole position again at each update and replaces only x, so tweens on other axes can
// run at the same time.
TweenHandle Tween::LocalMoveX(Transform& t, float end, float duration) {
    return OnTransform(
        t, [](Transform& x) { return x.localPosition().x; },
        [](Transform& x, float v) {
            Vector3 p = x.localPosition();
            p.x = v;
            x.SetLocalPosition(p);
        },
        end, duration);
}

TweenHandle Tween::MoveY(Transform& t, float end, float duration) {
    return OnTransform(
        t, [](Transform& x) { return x.position().y; },
        [](Transform& x, float v) {
            Vector3 p = x.position();
            p.y = v;
            x.SetPosition(p);
        },
        end, duration);
}

TweenHandle Tween::LocalMoveY(Transform& t, float end, float duration) {
    return OnTransform(
        t, [](Transform& x) { return x.localPosition().y; },
        [](Transform& x, float v) {
            Vector3 p = x.localPosition();
            p.y = v;
            x.SetLocalPosition(p);
        },
        end, duration);
}

TweenHandle Tween::LocalMoveZ(Transform& t, float end, float duration) {
    return OnTransform(
        t, [](Transform& x) { return x.localPosition().z; },
        [](Transform& x, float v) {
            Vector3 p = x.localPosition();
            p.z = v;
            x.SetLocalPosition(p);
        },
        end, duration);
}

TweenHandle Tween::Scale(Transform& t, Vector3 end, float duration) {
    return OnTransform(
        t, [](Transform& x) { return x.localScale(); }, [](Transform& x, Vector3 v) { x.SetLocalScale(v); }, end,
        duration);
}

TweenHandle Tween::Scale(Transform& t, float end, float duration) { return Scale(t, Vector3{end, end, end}, duration); }

TweenHandle Tween::Rotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode) {
    // Blends the three angles as a Vector3, which keeps full turns. As a quaternion, 720 degrees
    // equals 0 and nothing would turn.
    if (mode == RotateMode::FastBeyond360) {
        return OnTransform(
            t, [](Transform& x) { return x.eulerAngles(); }, [](Transform& x, Vector3 v) { x.SetEulerAngles(v); },
            endEuler, duration);
    }
    return OnTransform(
        t, [](Transform& x) { return x.rotation(); }, [](Transform& x, Quaternion q) { x.SetRotation(q); },
        Quaternion::Euler(endEuler), duration);
}

TweenHandle Tween::LocalRotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode) {
    if (mode == RotateMode::FastBeyond360) {
        return OnTransform(
            t, [](Transform& x) { return x.localEulerAngles(); },
            [](Transform& x, Vector3 v) { x.SetLocalEulerAngles(v); }, endEuler, duration);
    }
    return LocalRotate(t, Quaternion::Euler(endEuler), duration);
}

TweenHandle Tween::LocalRotate(Transform& t, Quaternion end, float duration) {
    return OnTransform(
        t, [](Transform& x) { return x.localRotation(); }, [](Transform& x, Quaternion q) { x.SetLocalRotation(q); },
        end, duration);
}

TweenHandle Tween::LookAt(Transform& t, Vector3 worldPoint, float duration, Vector3 up) {
    // Worked out once, at the call. If the transform moves during a delay or the tween itself, the
    // end rotation stays the same.
    Quaternion end = Quaternion::LookRotation(worldPoint - t.position(), up);
    return OnTransform(
        t, [](Transform& x) { return x.rotation(); }, [](Transform& x, Quaternion q) { x.SetRotation(q); }, end,
        duration);
}

// Takes the start value in ShapeTween::Startup instead of through a getter, and sets the target
// itself because it bypasses OnTransform.
TweenHandle Tween::Shape(Transform& t, Channel channel, float duration, std::function<Vector3(float)> offset) {
    auto core = std::make_shared<ShapeTween>();
    core->transform = Ref<Transform>(&t);
    core->channel = static_cast<int>(channel);
    core->offset = std::move(offset);
    core->target = Ref<Object>(&t);
    // The shape carries its own dynamics; time runs through it evenly.
    core->ease = Ease::Linear;
    return Register(&t.world(), std::move(core), duration);
}

// Each swing is half a sine wave, alternately towards the punch and away, under a strength that
// falls in a line to 0. With 10 swings and elasticity 1, u = 0.05 gives 0.95 of the punch and u =
// 0.15 gives -0.85.
TweenHandle Tween::Punch(Transform& t, Channel channel, Vector3 punch, float duration, int vibrato, float elasticity) {
    // With no swings the sine would stay 0 and nothing would move.
    const float swings = static_cast<float>(std::max(vibrato, 1));
    const float back = Mathf::Clamp01(elasticity);
    return Shape(t, channel, duration, [punch, swings, back](float u) {
        float wave = std::sin(Mathf::PI * swings * u);
        // Only the half waves on the far side are scaled; at elasticity 0 they become a rest at
        // the start value.
        if (wave < 0.0f) wave *= back;
        return punch * (wave * (1.0f - u));
    });
}

// Draws the whole path here and captures it, so rendering uses no random numbers and the same u
// always gives the same offset. The system is fetched first because it supplies the seed.
// Randomness must not be negative, since the distribution needs its lower bound at or below its
// upper one.
TweenHandle Tween::Shake(Transform& t, Channel channel, float duration, Vector3 strength, int vibrato,
                         float randomness, bool fadeOut) {
    TweenSystem* system = SystemOf(&t.world());
    if (!system) return {};
    std::mt19937 rng(system->NextSeed());
    std::uniform_real_distribution<float> turn(-randomness, randomness);
    const int n = std::max(vibrato, 1);
    // Rest, n offsets, rest: evenly spaced in time.
    std::vector<Vector3> points{Vector3::zero()};
    Vector3 direction = RandomUnit(rng);
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            Vector3 away = -direction;
            // An axis at right angles to away makes the turn below deviate by exactly the drawn
            // angle. If the random vector is nearly parallel there may be no axis; then up is
            // tried, and failing that the direction is simply reversed.
            Vector3 axis = Vector3::Cross(away, RandomUnit(rng)).normalized();
            if (axis.sqrMagnitude() < 0.5f) axis = Vector3::Cross(away, Vector3::up()).normalized();
            direction = axis.sqrMagnitude() < 0.5f ? away : (Quaternion::AngleAxis(turn(rng), axis) * away).normalized();
        }
        // With n = 4 the strengths are 1, 0.75, 0.5 and 0.25.
        float fade = fadeOut ? static_cast<float>(n - i) / static_cast<float>(n) : 1.0f;
        // The direction has length 1, so no axis exceeds its own strength.
        points.push_back(Vector3::Scale(direction, strength) * fade);
    }
    points.push_back(Vector3::zero());
    return Shape(t, channel, duration, [points](float u) {
        // n + 2 points make n + 1 equal stretches. With n = 10, u = 0.5 gives x = 5.5, halfway
        // between points 5 and 6.
        float x = Mathf::Clamp01(u) * static_cast<float>(points.size() - 1);
        // At u = 1, x is the last index; stepping back one keeps i + 1 in range and the blend of 1
        // lands on the final zero.
        size_t i = std::min(static_cast<size_t>(x), points.size() - 2);
        return Vector3::LerpUnclamped(points[i], points[i + 1], x - static_cast<float>(i));
    });
}

TweenHandle Tween::PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Punch(t, Channel::LocalPosition, punch, duration, vibrato, elasticity);
}

// The punch is added, not multiplied: 0.2 on a scale of 1 peaks near 1.19 with the default swings.
TweenHandle Tween::PunchScale(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Punch(t, Channel::LocalScale, punch, duration, vibrato, elasticity);
}

TweenHandle Tween::PunchRotation(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Punch(t, Channel::LocalRotation, punch, duration, vibrato, elasticity);
}

TweenHandle Tween::ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato, float randomness,
                                 bool fadeOut) {
    return Shake(t, Channel::LocalPosition, duration, strength, vibrato, randomness, fadeOut);
}

TweenHandle Tween::ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                                 bool fadeOut) {
    return Shake(t, Channel::LocalPosition, duration, Vector3{strength, strength, strength}, vibrato, randomness,
                 fadeOut);
}

// Offsets are added to the scale, so a strength of 1 on a scale of 1 can reach anywhere from 0 to
// 2.
TweenHandle Tween::ShakeScale(Transform& t, float duration, Vector3 strength, int vibrato, float randomness,
                              bool fadeOut) {
    return Shake(t, Channel::LocalScale, duration, strength, vibrato, randomness, fadeOut);
}

TweenHandle Tween::ShakeRotation(Transform& t, float duration, Vector3 strength, int vibrato, float randomness,
                                 bool fadeOut) {
    return Shake(t, Channel::LocalRotation, duration, strength, vibrato, randomness, fadeOut);
}

}  // namespace engine
