#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenValue.h"

namespace engine::detail {

/// The state of one tween or sequence. Owned by the TweenSystem (or by the sequence it
/// was placed in); handles see it weakly.
class TweenCore {
public:
    virtual ~TweenCore() = default;

    std::string id;
    Ref<Object> target;
    Ref<Object> link;
    Ease ease = Ease::Unset;
    float overshoot = DefaultOvershoot;
    double delay = 0.0;
    double duration = 0.0;
    /// -1 repeats forever.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool relative = false;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::function<void()> onKill;

    int64_t createdFrame = 0;
    double delayElapsed = 0.0;
    /// Seconds played over all loops, the delay excluded.
    double position = 0.0;
    bool delayDone = false;
    bool started = false;
    bool paused = false;
    bool killed = false;
    bool completed = false;
    /// Placed in a sequence, which plays it from now on.
    bool nested = false;

    /// One frame of dt seconds. The completion runs after the update of the last frame.
    void Advance(double dt);
    /// With `complete`, the tween first jumps to its end and calls its completion.
    void Kill(bool complete);
    /// Infinite for endless loops.
    double TotalDuration() const;
    /// The tween's time span inside a sequence: its delay and every loop.
    double Span() const;
    /// Plays it at `t` seconds of its span, as a sequence does; its completion runs
    /// whenever it reaches the end going forward.
    void RenderInSequence(double t);
    /// For log lines: the id and the target, when set.
    std::string Describe() const;
    /// Turns a value tween around: from its given end to the current value. False for sequences.
    virtual bool FromGivenEnd() { return false; }

protected:
    /// Reads the start value and fixes the end; runs once, after the delay.
    virtual void Startup() {}
    /// Applies the value of loop `loop` at `fraction` (0 to 1) of it.
    virtual void Render(int64_t loop, float fraction) = 0;
    virtual void OnKilled() {}
    /// The eased fraction, mirrored on the way back of a yoyo loop.
    float Eased(int64_t loop, float fraction) const;
    /// Runs a callback step; an exception is logged and, when `killOnFailure`, ends the tween.
    template <class F>
    bool Protect(const char* step, F&& f, bool killOnFailure = true);
    void Goto(double p, bool callUpdate);

    int busy = 0;
};

/// A tween of one value through a getter and a setter.
template <class T>
class Tweener final : public TweenCore {
public:
    std::function<T()> getter;
    std::function<void(T)> setter;
    /// The end as given; a relative tween adds it to the start.
    T endValue{};

    /// Starts from `from` (or from the given end when null) and goes to the current value,
    /// which it takes at once; the start is applied at once too.
    void MakeFrom(const T* from) {
        T current = getter();
        T base = from ? *from : endValue;
        start = relative ? TweenValue<T>::Add(current, base) : base;
        end = current;
        fromApplied = true;
        setter(start);
    }
    bool FromGivenEnd() override {
        MakeFrom(nullptr);
        return true;
    }

protected:
    void Startup() override {
        if (fromApplied) return;
        start = getter();
        end = relative ? TweenValue<T>::Add(start, endValue) : endValue;
    }
    void Render(int64_t loop, float fraction) override {
        float e = Eased(loop, fraction);
        if (loopType == LoopType::Incremental && loop > 0) {
            T shift = TweenValue<T>::Shift(start, end, static_cast<int>(loop));
            setter(TweenValue<T>::Lerp(ApplyShift(start, shift), ApplyShift(end, shift), e));
            return;
        }
        setter(TweenValue<T>::Lerp(start, end, e));
    }

private:
    T start{};
    T end{};
    bool fromApplied = false;
};

/// Tweens and callbacks placed on one timeline.
class SequenceCore final : public TweenCore {
public:
    struct Item {
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
        double at = 0.0;
        double lastTime = -1.0;
    };
    SequenceCore() { ease = Ease::Linear; }

    /// False (with an error in the log) for a tween that already runs or sits in a sequence.
    bool Place(std::shared_ptr<TweenCore> tween, double at);
    void PlaceCallback(std::function<void()> callback, double at);
    /// Where the last placed item starts: a joined tween starts there too.
    double lastStart = 0.0;

protected:
    void Render(int64_t loop, float fraction) override;
    void OnKilled() override;

private:
    void RenderAt(int64_t loop, float fraction);

    std::vector<Item> items;
    int64_t renderedLoop = -1;
    double previousTime = -1.0;
};

}  // namespace engine::detail
