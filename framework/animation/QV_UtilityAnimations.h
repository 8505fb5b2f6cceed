#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/events/SharedReference.h"
#include "engine/tween/Ease.h"
#include "framework/animation/AnimationTypes.h"

namespace engine {
class CanvasGroup;
class Graphic;
}  // namespace engine

namespace Quorvel::Utility {

/// Pops, fades, punches and shakes its object, all on unscaled time so that they play on
/// while the game is paused. With popInOnEnable every activation of the object pops it in.
/// Every operation that takes a duration uses `duration` when given 0 or less; delays are
/// seconds. A killed tween (a new animation of the same target without combining, Stop, a
/// reset) drops its completion callback.
class QV_UtilityAnimations final : public engine::Component {
public:
    using Callback = std::function<void()>;

    bool resetValuesOnPopIn = true;
    /// Off: every animation first kills the running tweens of its target.
    bool allowCombiningAnimations = false;
    std::vector<Animation> customAnimations;
    PopOptions popInAnimation = PopOptions::DefaultScale;
    bool popInOnEnable = true;
    engine::Ease popInEase = engine::Ease::OutBack;
    int popInAnimationIndex = 0;
    float popInTargetFade = 1.0f;
    PopOptions popOutAnimation = PopOptions::DefaultScale;
    bool disableOnPopOut = true;
    engine::Ease popOutEase = engine::Ease::InBack;
    int popOutAnimationIndex = 0;
    float popOutTargetFade = 0.0f;
    engine::SharedReference<float> duration{0.3f};
    engine::SharedReference<float> punchIntensity{0.1f};
    engine::SharedReference<float> shakeIntensity{0.2f};
    /// The local pose when the component was created.
    engine::Vector3 startPosition;
    engine::Vector3 startRotation;
    engine::Vector3 startScale = engine::Vector3::one();
    /// The completion of a pop-in that waits for the object to be enabled.
    Callback pendingOnComplete;

    /// Activates, resets and pops in; ends interactable.
    void PopIn();
    void PopIn(Callback onComplete);
    /// Only the animation: no activation, reset or interactable change.
    void PopIn(float durationOverride, float delay, Callback onComplete);
    /// Non-interactable at once, then pops out (deactivating when disableOnPopOut).
    void PopOut();
    void PopOut(Callback onComplete);
    void PopOut(float durationOverride, float delay, Callback onComplete);
    void PopInAndOut(float durationOverride, float showTime, Callback onPopIn, Callback onComplete);
    void PopOutAndIn(float durationOverride, float hideTime, Callback onPopOut, Callback onComplete);
    void Punch();
    void Punch(float durationOverride, float delay, Callback onComplete);
    void Shake();
    void Shake(float durationOverride, float delay, Callback onComplete);
    /// The canvas group's alpha, else the UI graphic's colour alpha.
    void Fade(float endValue, engine::Ease ease, float durationOverride, float delay, Callback onComplete);
    void FadeIn();
    void FadeIn(float durationOverride);
    void FadeIn(Callback onComplete);
    void FadeOut();
    void FadeOut(float durationOverride);
    void FadeOut(Callback onComplete);
    void FadeInAndOut(float minValue, float maxValue, engine::Ease ease, float durationOverride, float delay,
                      float delayInBetween, Callback onComplete);
    void PlayCustomAnimation(int index);
    /// An index out of range does nothing and never calls back.
    void PlayCustomAnimation(int index, float durationOverride, float delay, Callback onComplete);
    /// An animation without elements plays nothing and never calls back.
    void PlayCustomAnimation(const Animation& animation, float durationOverride, float delay, Callback onComplete);
    /// Kills the tweens of the transform and of the canvas group (else the UI graphic),
    /// without completing them.
    void Stop();
    /// The canvas group's flag, else the button's.
    void SetInteractable(bool value);

    float Duration() const { return duration.Value(); }
    /// Stores at least 0.01 s.
    void SetDuration(float value);

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    float Resolve(float durationOverride) const;
    void KillTransformTweens();
    void KillFadeTweens();
    void SetAlpha(float alpha);
    /// Deactivates when disableOnPopOut, then calls `onComplete`.
    Callback DeactivateThen(Callback onComplete);

    /// Set while the component itself reactivates its object, so that enabling does not pop in.
    bool activatingQuietly = false;
};

/// Finds the component of an object.
struct QV_UtilityAnimationsExtensions {
    static QV_UtilityAnimations* QVAnimations(engine::GameObject& object);
    static QV_UtilityAnimations* QVAnimations(engine::Component& component);
};

}  // namespace Quorvel::Utility
