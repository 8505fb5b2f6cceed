#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/time/TimeMath.h"
#include "engine/tween/TweenCore.h"

namespace engine {

/// The chainable settings and controls shared by tween and sequence handles. Handles are
/// weak: once the tween has completed or been killed, every call does nothing and
/// IsActive reads false. Settings take effect when set before the tween starts (after
/// its delay, from the frame after the one that made it).
template <class Self>
class TweenControls {
public:
    Self& SetEase(Ease ease, float overshoot = DefaultOvershoot) {
        return Edit([&](detail::TweenCore& c) {
            c.ease = ease;
            c.overshoot = overshoot;
        });
    }
    /// Seconds before it starts, on the same time as the tween.
    Self& SetDelay(float seconds) {
        return Edit([&](detail::TweenCore& c) { c.delay = std::max(0.0, detail::ExactSeconds(seconds)); });
    }
    /// -1 loops forever. Each loop lasts the whole duration.
    Self& SetLoops(int count, LoopType type = LoopType::Restart) {
        return Edit([&](detail::TweenCore& c) {
            c.loops = count < 0 ? -1 : std::max(count, 1);
            c.loopType = type;
        });
    }
    /// Unscaled time plays on at time scale 0.
    Self& SetUpdate(bool unscaledTime) {
        return Edit([&](detail::TweenCore& c) { c.unscaled = unscaledTime; });
    }
    /// The end is an amount added to the start value.
    Self& SetRelative(bool isRelative = true) {
        return Edit([&](detail::TweenCore& c) { c.relative = isRelative; });
    }
    Self& SetId(std::string tweenId) {
        return Edit([&](detail::TweenCore& c) { c.id = std::move(tweenId); });
    }
    /// Found by Tween::Kill(target); killed without completion once the target is destroyed.
    Self& SetTarget(Object& object) {
        return Edit([&](detail::TweenCore& c) { c.target = Ref<Object>(&object); });
    }
    /// Killed without completion once the object is destroyed.
    Self& SetLink(Object& object) {
        return Edit([&](detail::TweenCore& c) { c.link = Ref<Object>(&object); });
    }
    /// After each update of the value, including the last.
    Self& OnUpdate(std::function<void()> callback) {
        return Edit([&](detail::TweenCore& c) { c.onUpdate = std::move(callback); });
    }
    /// After the last update, in the same frame; never for a tween killed without completion.
    Self& OnComplete(std::function<void()> callback) {
        return Edit([&](detail::TweenCore& c) { c.onComplete = std::move(callback); });
    }
    /// Whenever the tween ends: completed, killed, or its target or link destroyed.
    Self& OnKill(std::function<void()> callback) {
        return Edit([&](detail::TweenCore& c) { c.onKill = std::move(callback); });
    }
    Self& Pause() {
        return Edit([](detail::TweenCore& c) { c.paused = true; });
    }
    Self& Play() {
        return Edit([](detail::TweenCore& c) { c.paused = false; });
    }

    /// With `complete`, it jumps to its end and calls its completion first.
    void Kill(bool complete = false) {
        if (auto c = Live()) c->Kill(complete);
    }
    void Complete() { Kill(true); }

    bool IsActive() const { return Live() != nullptr; }
    bool IsPlaying() const {
        auto c = Live();
        return c && !c->paused;
    }
    /// Seconds of one loop.
    float Duration() const {
        auto c = Live();
        return c ? static_cast<float>(c->duration) : 0.0f;
    }
    /// Seconds played over all loops, the delay excluded.
    float Elapsed() const {
        auto c = Live();
        return c ? static_cast<float>(c->position) : 0.0f;
    }

protected:
    TweenControls() = default;
    explicit TweenControls(std::weak_ptr<detail::TweenCore> c) : core(std::move(c)) {}

    std::shared_ptr<detail::TweenCore> Live() const {
        auto c = core.lock();
        return c && !c->killed ? c : nullptr;
    }
    template <class F>
    Self& Edit(F&& f) {
        if (auto c = Live()) f(*c);
        return static_cast<Self&>(*this);
    }

    std::weak_ptr<detail::TweenCore> core;

    friend class TweenSystem;
    friend class Tween;
};

class TweenHandle : public TweenControls<TweenHandle> {
public:
    TweenHandle() = default;

    /// Starts from `value` and goes to the current value; the start is applied at once.
    /// `value` must be of the tween's own type.
    template <class T>
    TweenHandle& From(T value) {
        MakeFrom<T>(&value);
        return *this;
    }
    /// Starts from the given end and goes to the current value.
    TweenHandle& From();

private:
    friend class TweenSystem;
    friend class Tween;
    friend class SequenceHandle;
    explicit TweenHandle(std::weak_ptr<detail::TweenCore> c) : TweenControls(std::move(c)) {}

    template <class T>
    void MakeFrom(const T* value) {
        auto c = Live();
        if (!c) return;
        auto* typed = dynamic_cast<detail::Tweener<T>*>(c.get());
        if (!typed || c->started) {
            Log::Error(Str("From on ", c->Describe(), ": ", typed ? "it has already started" : "not a tween of that type"));
            return;
        }
        RunFrom([&] { typed->MakeFrom(value); });
    }
    void RunFrom(const std::function<void()>& apply);
};

/// Tweens and callbacks on one timeline. Place tweens once they are set up: a placed
/// tween's timing is read when it is placed, and from then on the sequence plays it (its
/// start value is read when the timeline reaches it). A sequence eases its whole timeline
/// (linear unless set) and loops by restart or yoyo; an incremental loop restarts.
/// Callbacks fire when the timeline passes them going forward.
class SequenceHandle : public TweenControls<SequenceHandle> {
public:
    SequenceHandle() = default;

    SequenceHandle& Append(const TweenHandle& tween);
    /// Starts with the item placed last.
    SequenceHandle& Join(const TweenHandle& tween);
    SequenceHandle& Insert(float atSeconds, const TweenHandle& tween);
    SequenceHandle& Append(const SequenceHandle& sequence);
    SequenceHandle& Join(const SequenceHandle& sequence);
    SequenceHandle& Insert(float atSeconds, const SequenceHandle& sequence);
    SequenceHandle& AppendInterval(float seconds);
    SequenceHandle& AppendCallback(std::function<void()> callback);
    SequenceHandle& InsertCallback(float atSeconds, std::function<void()> callback);

    operator TweenHandle() const { return TweenHandle(core); }

private:
    friend class TweenSystem;
    friend class Tween;
    explicit SequenceHandle(std::weak_ptr<detail::TweenCore> c) : TweenControls(std::move(c)) {}
    std::shared_ptr<detail::SequenceCore> Sequence() const;
    SequenceHandle& Place(const std::weak_ptr<detail::TweenCore>& tween, double at, bool join);
};

}  // namespace engine
