/*
 * Animates one object's transform and alpha with tweens, and chains what follows through
 * completion callbacks. The callback-only pops handle the surrounding state, such as reset and
 * interactability, while the timed overloads mainly build the tween; both choose between scale,
 * fade and custom animation. Fades target the canvas group, else the graphic, and the other tweens
 * target the transform, so the two kinds are killed separately. Callbacks that run later hold the
 * component through a handle and test it before use. Awake has to run before the first reset,
 * since it records the pose that PopIn restores.
 */
#include "framework/animation/QV_UtilityAnimations.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Quorvel::Utility {
namespace {

using engine::Ref;
using engine::Vector3;

void KillTweensOf(engine::World& world, const engine::Object& target) {
    if (auto* system = world.GetSystem<engine::TweenSystem>()) system->Kill(target);
}

// A template because it takes whatever handle type the tween factories return. Passing true to
// SetUpdate is what puts the tween on unscaled time, and an empty callback is not registered at
// all.
template <class Handle>
void Finish(Handle& handle, engine::Ease ease, float delay, QV_UtilityAnimations::Callback onComplete) {
    handle.SetEase(ease).SetDelay(delay).SetUpdate(true);
    if (onComplete) handle.OnComplete(std::move(onComplete));
}

}  // namespace

// Records the pose that a resetting PopIn goes back to. A pose set by other code after this point
// is lost at the next reset.
void QV_UtilityAnimations::Awake() {
    engine::Transform& t = transform();
    startPosition = t.localPosition();
    startRotation = t.localEulerAngles();
    startScale = t.localScale();
}

void QV_UtilityAnimations::OnEnable() {
    if (activatingQuietly || !popInOnEnable) return;
    // Emptied before the pop-in starts, so a stored completion runs for one activation only. On an
    // ordinary activation it is already empty and the pop-in has no outside callback.
    Callback waiting = std::exchange(pendingOnComplete, nullptr);
    PopIn(std::move(waiting));
}

// With the default duration of 0.3, an override of 0 gives 0.3 and an override of 0.5 gives 0.5.
// This is why the overloads without a duration pass 0.
float QV_UtilityAnimations::Resolve(float durationOverride) const {
    return durationOverride > 0.0f ? durationOverride : duration.Value();
}

void QV_UtilityAnimations::SetDuration(float value) { duration.SetValue(std::max(value, 0.01f)); }

// Move, rotate, scale, punch and shake tweens share the transform as target, so this ends them
// together and leaves fades running.
void QV_UtilityAnimations::KillTransformTweens() { KillTweensOf(world(), transform()); }

// Looks up the target in the same order as Fade. The two must agree, or a fade would run on one
// component while the kill went to the other.
void QV_UtilityAnimations::KillFadeTweens() {
    if (auto* group = GetComponent<engine::CanvasGroup>()) {
        KillTweensOf(world(), *group);
    } else if (auto* graphic = GetComponent<engine::Graphic>()) {
        KillTweensOf(world(), *graphic);
    }
}

void QV_UtilityAnimations::SetAlpha(float alpha) {
    if (auto* group = GetComponent<engine::CanvasGroup>()) {
        group->alpha = alpha;
    } else if (auto* graphic = GetComponent<engine::Graphic>()) {
        graphic->color.a = alpha;
    }
}

// With a canvas group present the button is left alone, so a button's own setting has to be
// changed on the button itself.
void QV_UtilityAnimations::SetInteractable(bool value) {
    if (auto* group = GetComponent<engine::CanvasGroup>()) {
        group->interactable = value;
    } else if (auto* button = GetComponent<engine::Button>()) {
        button->SetInteractable(value);
    }
}

// Deactivates first and calls back second, so a callback may activate the object again, as
// PopOutAndIn does. disableOnPopOut is read when the tween completes, not when it starts, and the
// callback still runs if the component is gone by then.
QV_UtilityAnimations::Callback QV_UtilityAnimations::DeactivateThen(Callback onComplete) {
    Ref<QV_UtilityAnimations> self(this);
    return [self, onComplete = std::move(onComplete)] {
        if (auto* s = self.Get(); s && s->disableOnPopOut) s->gameObject().SetActive(false);
        if (onComplete) onComplete();
    };
}

void QV_UtilityAnimations::PopIn() { PopIn(Callback{}); }

void QV_UtilityAnimations::PopIn(Callback onComplete) {
    if (popInOnEnable && !gameObject().activeSelf()) {
        // Enabling pops in again with this callback.
        pendingOnComplete = std::move(onComplete);
        // The callback must be stored before this call, because OnEnable takes it from
        // pendingOnComplete and starts the pop-in from there. Going on below as well would start
        // the animation twice.
        gameObject().SetActive(true);
        return;
    }
    if (resetValuesOnPopIn) {
        // Done even when combining is allowed: a tween still running would write over the pose
        // restored below.
        KillTransformTweens();
        engine::Transform& t = transform();
        t.SetLocalPosition(startPosition);
        t.SetLocalEulerAngles(startRotation);
        t.SetLocalScale(startScale);
        // Fade starts from the current alpha. When pop-in fades too, a fade-out cut short at 0.4
        // therefore begins again from 0 and not from 0.4.
        if (popOutAnimation == PopOptions::Fade) SetAlpha(0.0f);
    }
    // Every full pop-in ends interactable: a pop-out made it non-interactable, and without
    // this a popped-out control that is popped in again would never take input.
    Ref<QV_UtilityAnimations> self(this);
    // The outside callback runs before input is turned on, so an interactable state it sets on
    // this object is overwritten. The handle is tested after it because the callback may destroy
    // the component.
    Callback done = [self, onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
        if (auto* s = self.Get()) s->SetInteractable(true);
    };
    switch (popInAnimation) {
        case PopOptions::CustomAnimation:
            PlayCustomAnimation(popInAnimationIndex, 0.0f, 0.0f, std::move(done));
            return;
        case PopOptions::Fade:
            Fade(popInTargetFade, popInEase, 0.0f, 0.0f, std::move(done));
            return;
        default:
            PopIn(0.0f, 0.0f, std::move(done));
            return;
    }
}

void QV_UtilityAnimations::PopIn(float durationOverride, float delay, Callback onComplete) {
    switch (popInAnimation) {
        case PopOptions::CustomAnimation:
            PlayCustomAnimation(popInAnimationIndex, durationOverride, delay, std::move(onComplete));
            return;
        case PopOptions::Fade:
            Fade(popInTargetFade, popInEase, durationOverride, delay, std::move(onComplete));
            return;
        default:
            break;
    }
    // Has to come before the scale is set, or a running scale tween could write its own value over
    // the zero.
    if (!allowCombiningAnimations) KillTransformTweens();
    // Applied at once and not after the delay, so the object stays invisible while the delay runs.
    // PopOutAndIn relies on this for its hidden time.
    transform().SetLocalScale(Vector3::zero());
    auto tween = engine::Tween::Scale(transform(), Vector3::one(), Resolve(durationOverride));
    Finish(tween, popInEase, delay, std::move(onComplete));
}

void QV_UtilityAnimations::PopOut() { PopOut(Callback{}); }

void QV_UtilityAnimations::PopOut(Callback onComplete) {
    // Input is cut when the pop-out begins, so the control cannot be pressed while it shrinks or
    // fades.
    if (disableOnPopOut) SetInteractable(false);
    switch (popOutAnimation) {
        case PopOptions::Fade:
            Fade(popOutTargetFade, popOutEase, 0.0f, 0.0f, DeactivateThen(std::move(onComplete)));
            return;
        case PopOptions::CustomAnimation:
            PlayCustomAnimation(popOutAnimationIndex, 0.0f, 0.0f, DeactivateThen(std::move(onComplete)));
            return;
        default:
            // The callback goes on unwrapped because the timed overload adds DeactivateThen to its
            // scale tween; wrapping it here too would deactivate twice.
            PopOut(0.0f, 0.0f, std::move(onComplete));
            return;
    }
}

void QV_UtilityAnimations::PopOut(float durationOverride, float delay, Callback onComplete) {
    switch (popOutAnimation) {
        case PopOptions::CustomAnimation:
            PlayCustomAnimation(popOutAnimationIndex, durationOverride, delay, DeactivateThen(std::move(onComplete)));
            return;
        case PopOptions::Fade:
            Fade(popOutTargetFade, popOutEase, durationOverride, delay, std::move(onComplete));
            return;
        default:
            break;
    }
    if (!allowCombiningAnimations) KillTransformTweens();
    // No start scale is set, so a pop-out that interrupts a pop-in shrinks from the size reached
    // so far.
    auto tween = engine::Tween::Scale(transform(), Vector3::zero(), Resolve(durationOverride));
    Finish(tween, popOutEase, delay, DeactivateThen(std::move(onComplete)));
}

// The show time becomes the delay of the pop-out, which starts when the pop-in completes. With
// scale pops, a duration of 0.5 and a show time of 2 give 0.5 + 2 + 0.5 = 3 seconds until
// onComplete. If the component is gone when the pop-in completes, onPopIn still runs but
// onComplete does not.
void QV_UtilityAnimations::PopInAndOut(float durationOverride, float showTime, Callback onPopIn, Callback onComplete) {
    Ref<QV_UtilityAnimations> self(this);
    PopIn(durationOverride, 0.0f,
          [self, durationOverride, showTime, onPopIn = std::move(onPopIn), onComplete = std::move(onComplete)] {
              if (onPopIn) onPopIn();
              if (auto* s = self.Get()) s->PopOut(durationOverride, std::max(showTime, 0.0f), onComplete);
          });
}

// Mirrors PopInAndOut, with the hide time as the delay of the pop-in. onPopOut runs after any
// deactivation and before the object is activated again, so it may still see the object inactive.
void QV_UtilityAnimations::PopOutAndIn(float durationOverride, float hideTime, Callback onPopOut, Callback onComplete) {
    Ref<QV_UtilityAnimations> self(this);
    PopOut(durationOverride, 0.0f,
           [self, durationOverride, hideTime, onPopOut = std::move(onPopOut), onComplete = std::move(onComplete)] {
               if (onPopOut) onPopOut();
               auto* s = self.Get();
               if (!s) return;
               // A pop-out that deactivated the object would leave the second half playing
               // on something nobody sees; the timed pop-in starts from scale 0, so
               // reactivating here shows nothing early.
               if (!s->gameObject().activeSelf()) {
                   // Raised only around SetActive: OnEnable would otherwise start a full pop-in of
                   // its own beside the timed one below. It is lowered right after, so that later
                   // activations pop in as usual.
                   s->activatingQuietly = true;
                   s->gameObject().SetActive(true);
                   s->activatingQuietly = false;
               }
               s->PopIn(durationOverride, std::max(hideTime, 0.0f), onComplete);
           });
}

void QV_UtilityAnimations::Punch() { Punch(0.0f, 0.0f, Callback{}); }

void QV_UtilityAnimations::Punch(float durationOverride, float delay, Callback onComplete) {
    if (!allowCombiningAnimations) KillTransformTweens();
    // A punch swings around the scale it starts from, so a pop or punch killed halfway must not
    // leave an odd size as its base.
    transform().SetLocalScale(Vector3::one());
    const float p = punchIntensity.Value();
    auto tween = engine::Tween::PunchScale(transform(), Vector3{p, p, p}, Resolve(durationOverride), 10, 1.0f);
    // Finish is not used here because it would also set an ease.
    tween.SetDelay(delay).SetUpdate(true);
    if (onComplete) tween.OnComplete(std::move(onComplete));
}

void QV_UtilityAnimations::Shake() { Shake(0.0f, 0.0f, Callback{}); }

void QV_UtilityAnimations::Shake(float durationOverride, float delay, Callback onComplete) {
    // Shakes and pops share the transform as target, so without combining, either one cuts the
    // other off even though one moves the position and the other the scale.
    if (!allowCombiningAnimations) KillTransformTweens();
    auto tween =
        engine::Tween::ShakePosition(transform(), Resolve(durationOverride), shakeIntensity.Value(), 10, 90.0f, true);
    tween.SetDelay(delay).SetUpdate(true);
    if (onComplete) tween.OnComplete(std::move(onComplete));
}

void QV_UtilityAnimations::Fade(float endValue, engine::Ease ease, float durationOverride, float delay,
                                Callback onComplete) {
    const float seconds = Resolve(durationOverride);
    engine::TweenHandle tween;
    if (auto* group = GetComponent<engine::CanvasGroup>()) {
        if (!allowCombiningAnimations) KillTweensOf(world(), *group);
        // The tween may outlive the component it fades, so both accessors go through a handle;
        // once it is gone the getter gives 0 and the setter does nothing.
        Ref<engine::CanvasGroup> g(group);
        tween = engine::Tween::To<float>(
            world(), [g] { return g ? g->alpha : 0.0f; },
            [g](float a) {
                if (auto* cg = g.Get()) cg->alpha = a;
            },
            endValue, seconds);
        // The tween is built from two lambdas and cannot tell what it animates. Without this
        // target, KillTweensOf would not find it and fades would pile up.
        tween.SetTarget(*group);
    } else if (auto* graphic = GetComponent<engine::Graphic>()) {
        if (!allowCombiningAnimations) KillTweensOf(world(), *graphic);
        Ref<engine::Graphic> g(graphic);
        tween = engine::Tween::To<float>(
            world(), [g] { return g ? g->color.a : 0.0f; },
            [g](float a) {
                if (auto* gr = g.Get()) gr->color.a = a;
            },
            endValue, seconds);
        tween.SetTarget(*graphic);
    } else {
        // Left without a callback, a chain of pops and fades would wait for good.
        engine::Log::Warning(engine::Str("[QV] QV_UtilityAnimations on '", gameObject().name(),
                                         "' has no canvas group or UI graphic to fade; the fade completes "
                                         "without changing anything"));
        // Runs from 0 to 0 purely to keep the timing: with a duration of 0.5 and a delay of 1,
        // onComplete still comes after 1.5 seconds.
        tween = engine::Tween::To<float>(
            world(), [] { return 0.0f; }, [](float) {}, 0.0f, seconds);
        tween.SetLink(gameObject());
    }
    Finish(tween, ease, delay, std::move(onComplete));
}

// The FadeIn overloads go to full alpha and ignore popInTargetFade; they borrow only the pop-in's
// ease.
void QV_UtilityAnimations::FadeIn() { FadeIn(0.0f); }
void QV_UtilityAnimations::FadeIn(float durationOverride) { Fade(1.0f, popInEase, durationOverride, 0.0f, {}); }
void QV_UtilityAnimations::FadeIn(Callback onComplete) { Fade(1.0f, popInEase, 0.0f, 0.0f, std::move(onComplete)); }
// The FadeOut overloads change alpha alone: the object stays active and its interactable state is
// untouched, unlike a pop-out with disableOnPopOut.
void QV_UtilityAnimations::FadeOut() { FadeOut(0.0f); }
void QV_UtilityAnimations::FadeOut(float durationOverride) { Fade(0.0f, popOutEase, durationOverride, 0.0f, {}); }
void QV_UtilityAnimations::FadeOut(Callback onComplete) { Fade(0.0f, popOutEase, 0.0f, 0.0f, std::move(onComplete)); }

// Fades to maxValue, then to minValue, using the duration for each half. A delay of 0.2, a
// duration of 0.5 and 1 second in between give 0.2 + 0.5 + 1 + 0.5 = 2.2 seconds. The second fade
// and onComplete are dropped if the component is gone after the first.
void QV_UtilityAnimations::FadeInAndOut(float minValue, float maxValue, engine::Ease ease, float durationOverride,
                                        float delay, float delayInBetween, Callback onComplete) {
    Ref<QV_UtilityAnimations> self(this);
    Fade(maxValue, ease, durationOverride, delay,
         [self, minValue, ease, durationOverride, delayInBetween, onComplete = std::move(onComplete)] {
             if (auto* s = self.Get()) s->Fade(minValue, ease, durationOverride, delayInBetween, onComplete);
         });
}

void QV_UtilityAnimations::PlayCustomAnimation(int index) { PlayCustomAnimation(index, 0.0f, 0.0f, Callback{}); }

void QV_UtilityAnimations::PlayCustomAnimation(int index, float durationOverride, float delay, Callback onComplete) {
    if (index < 0 || index >= static_cast<int>(customAnimations.size())) return;
    // A copy: a callback of this animation may change the list.
    const Animation animation = customAnimations[static_cast<size_t>(index)];
    PlayCustomAnimation(animation, durationOverride, delay, std::move(onComplete));
}

void QV_UtilityAnimations::PlayCustomAnimation(const Animation& animation, float durationOverride, float delay,
                                               Callback onComplete) {
    // Killed once before the loop and not per element, because the transform elements are meant to
    // play together and would otherwise end one another.
    if (!allowCombiningAnimations) KillTransformTweens();
    // Falls back to the animation's own duration, not to the component's as Resolve does.
    const float seconds = durationOverride > 0.0f ? durationOverride : animation.duration;
    engine::Transform& t = transform();
    const size_t count = animation.elements.size();
    for (size_t i = 0; i < count; ++i) {
        const AnimationElement& e = animation.elements[i];
        // Elements share one duration and delay, so the last one can carry the completion for the
        // whole animation; the others get an empty callback.
        Callback done = i + 1 == count ? std::move(onComplete) : Callback{};
        // Works out both ends from the value before the element changes it. With endToCurrent and
        // an authored start, the object jumps to the start and animates back to where it stood.
        // Starts are applied at once, so a later element of the same type takes the earlier one's
        // start as its current value.
        auto ends = [&e](Vector3 current) {
            Vector3 end = e.endToCurrent ? current : ApplyAxes(current, e.endValue, e.axis, e.mode);
            Vector3 start = e.startFromCurrent ? current : ApplyAxes(current, e.startValue, e.axis, e.mode);
            return std::pair{start, end};
        };
        engine::TweenHandle tween;
        switch (e.type) {
            case AnimationType::Move: {
                auto [start, end] = ends(t.localPosition());
                t.SetLocalPosition(start);
                tween = engine::Tween::LocalMove(t, end, seconds);
                break;
            }
            case AnimationType::Rotate: {
                auto [start, end] = ends(t.localEulerAngles());
                t.SetLocalEulerAngles(start);
                tween = engine::Tween::LocalRotate(t, end, seconds, engine::RotateMode::FastBeyond360);
                break;
            }
            case AnimationType::Scale: {
                auto [start, end] = ends(t.localScale());
                t.SetLocalScale(start);
                tween = engine::Tween::Scale(t, end, seconds);
                break;
            }
            case AnimationType::Fade:
                // Fade kills earlier fades only when combining is off. Here they must end in any
                // case, or they would overwrite the start alpha set next.
                KillFadeTweens();
                if (!e.startFromCurrent) SetAlpha(e.startFloatValue);
                Fade(e.endFloatValue, e.ease, seconds, delay, std::move(done));
                // Fade has already given its own tween the ease, delay and callback. The local
                // handle is still empty, so Finish below must be skipped.
                continue;
        }
        Finish(tween, e.ease, delay, std::move(done));
    }
}

// Leaves the pose and alpha where the tweens had brought them. A stopped pop-out does not
// deactivate the object, and a stopped pop-in does not turn input back on, since both happen in
// the dropped callbacks.
void QV_UtilityAnimations::Stop() {
    KillTransformTweens();
    KillFadeTweens();
}

// The start pose and the pending callback are left out because they belong to the run: Awake and
// PopIn fill them.
void QV_UtilityAnimations::Reflect(engine::Reflector& r) {
    engine::Component::Reflect(r);
    r.Field("resetValuesOnPopIn", resetValuesOnPopIn);
    r.Field("allowCombiningAnimations", allowCombiningAnimations);
    r.Field("customAnimations", customAnimations);
    r.Field("popInAnimation", popInAnimation);
    r.Field("popInOnEnable", popInOnEnable);
    r.Field("popInEase", popInEase);
    r.Field("popInAnimationIndex", popInAnimationIndex);
    r.Field("popInTargetFade", popInTargetFade);
    r.Field("popOutAnimation", popOutAnimation);
    r.Field("disableOnPopOut", disableOnPopOut);
    r.Field("popOutEase", popOutEase);
    r.Field("popOutAnimationIndex", popOutAnimationIndex);
    r.Field("popOutTargetFade", popOutTargetFade);
    r.Field("duration", duration);
    r.Field("punchIntensity", punchIntensity);
    r.Field("shakeIntensity", shakeIntensity);
    using Self = QV_UtilityAnimations;
    // The casts choose one overload each, since the bare name is ambiguous. The chosen ones take
    // no argument or a single int, which fits the signature text of bound events; a method renamed
    // here would leave calls stored under the old text unbound.
    r.Method("PopIn", static_cast<void (Self::*)()>(&Self::PopIn));
    r.Method("PopOut", static_cast<void (Self::*)()>(&Self::PopOut));
    r.Method("Punch", static_cast<void (Self::*)()>(&Self::Punch));
    r.Method("Shake", static_cast<void (Self::*)()>(&Self::Shake));
    r.Method("FadeIn", static_cast<void (Self::*)()>(&Self::FadeIn));
    r.Method("FadeOut", static_cast<void (Self::*)()>(&Self::FadeOut));
    r.Method("PlayCustomAnimation", static_cast<void (Self::*)(int)>(&Self::PlayCustomAnimation));
    r.Method("Stop", &Self::Stop);
    r.Method("SetInteractable", &Self::SetInteractable);
}

// Gives null when the object has no such component, so callers have to test the result.
QV_UtilityAnimations* QV_UtilityAnimationsExtensions::QVAnimations(engine::GameObject& object) {
    return object.GetComponent<QV_UtilityAnimations>();
}

QV_UtilityAnimations* QV_UtilityAnimationsExtensions::QVAnimations(engine::Component& component) {
    return component.GetComponent<QV_UtilityAnimations>();
}

}  // namespace Quorvel::Utility
