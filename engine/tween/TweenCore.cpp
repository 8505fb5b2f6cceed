/*
 * Drives tweens and sequences through time. Advance, for free tweens, and RenderInSequence, for
 * placed ones, first use up the delay and run Startup once; Goto then splits the position into a
 * loop and a fraction, and Render applies them. A sequence's Render maps the eased fraction to a
 * time on its timeline and hands each placed tween its local time, so sequences can nest.
 * Callbacks run under Protect and may kill the tween, so killed is tested again after them.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/TimeMath.h"

namespace engine::detail {

std::string TweenCore::Describe() const {
    std::string text = id.empty() ? "tween" : Str("tween '", id, "'");
    if (Object* o = target.Get()) {
        if (auto* c = dynamic_cast<Component*>(o)) {
            text += Str(" of ", c->TypeName(), " on '", c->gameObject().name(), "'");
        } else if (auto* g = dynamic_cast<GameObject*>(o)) {
            text += Str(" of '", g->name(), "'");
        } else {
            text += Str(" of ", o->TypeName());
        }
    }
    return text;
}

// Returns false when the step threw. With killOnFailure the tween is then already killed, so
// callers just return.
template <class F>
bool TweenCore::Protect(const char* step, F&& f, bool killOnFailure) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        Log::Error(Str("Exception in ", step, " of ", Describe(), ": ", e.what()));
    } catch (...) {
        Log::Error(Str("Exception in ", step, " of ", Describe()));
    }
    if (killOnFailure) Kill(false);
    return false;
}

double TweenCore::TotalDuration() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return duration * std::max(loops, 1);
}

// Counts an endless tween as one loop, so the result stays finite. A delay of 0.5 and 3 loops of 2
// seconds give 6.5.
double TweenCore::Span() const { return delay + duration * std::max(loops, 1); }

float TweenCore::Eased(int64_t loop, float fraction) const {
    // Mirrors before easing, so the way back retraces the same curve: 0.25 into loop 1 is eased as
    // 0.75.
    if (loopType == LoopType::Yoyo && (loop & 1)) fraction = 1.0f - fraction;
    return EaseValue(ease, fraction, overshoot);
}

void TweenCore::Goto(double p, bool callUpdate) {
    int64_t loop;
    float fraction;
    const int64_t lastLoop = std::max(loops, 1) - 1;
    // Without a duration there is nothing to divide by, so the tween shows its end at once.
    if (duration <= 0.0) {
        loop = loops < 0 ? 0 : lastLoop;
        fraction = 1.0f;
    } else {
        double q = p / duration;
        loop = static_cast<int64_t>(std::floor(q));
        fraction = static_cast<float>(q - static_cast<double>(loop));
        // The exact end belongs to the last loop. With 3 loops of 1 second, 2.5 gives loop 2 at
        // 0.5, while 3.0 would give loop 3 at 0 and becomes loop 2 at 1.
        if (loops >= 0 && loop > lastLoop) {
            loop = lastLoop;
            fraction = 1.0f;
        }
    }
    // Kill reads this count to tell that it was called from within the update. Protect catches
    // what the step throws, so the decrement below is still reached.
    ++busy;
    Protect("update", [&] {
        Render(loop, fraction);
        if (callUpdate && onUpdate) onUpdate();
    });
    --busy;
}

void TweenCore::Advance(double dt) {
    if (killed || paused) return;
    if ((target.IsSet() && !target.Get()) || (link.IsSet() && !link.Get())) {
        Kill(false);
        return;
    }
    if (!delayDone) {
        delayElapsed += dt;
        if (!Reached(delayElapsed, delay)) return;
        // Time beyond the delay goes into the first frame of play: a delay of 1.0 with 1.2 elapsed
        // leaves 0.2.
        dt = std::max(0.0, delayElapsed - delay);
        delayDone = true;
    }
    if (!started) {
        // Set before Startup runs, so the start value is never read twice and Place refuses the
        // tween from here on.
        started = true;
        if (!Protect("start", [&] { Startup(); })) return;
    }
    position += dt;
    const double total = TotalDuration();
    const bool finishing = loops >= 0 && (duration <= 0.0 || Reached(position, total));
    // Snaps to the exact total, so the last update renders the end and not a point just beside it.
    if (finishing) position = total;
    Goto(position, true);
    if (killed || !finishing) return;
    // Set before the callback, so a Kill(true) from inside OnComplete does not complete the tween
    // a second time.
    completed = true;
    if (onComplete) Protect("OnComplete", onComplete, false);
    Kill(false);
}

void TweenCore::Kill(bool complete) {
    if (killed) return;
    if (complete && !completed) {
        delayDone = true;
        if (!started) {
            started = true;
            if (!Protect("start", [&] { Startup(); })) return;
        }
        if (loops < 0) {
            position = duration > 0.0 ? (std::floor(position / duration) + 1.0) * duration : 0.0;
        } else {
            position = TotalDuration();
        }
        // Inside its own callback the tween renders its end without calling back again.
        Goto(position, busy == 0);
        if (killed) return;
        completed = true;
        if (onComplete) Protect("OnComplete", onComplete, false);
        if (killed) return;
    }
    // Set before the callbacks, so a Kill from inside them returns at the top and OnKill runs at
    // most once.
    killed = true;
    OnKilled();
    if (onKill) Protect("OnKill", onKill, false);
}

void TweenCore::RenderInSequence(double t) {
    if (killed) return;
    if ((target.IsSet() && !target.Get()) || (link.IsSet() && !link.Get())) {
        Kill(false);
        return;
    }
    if (t + TimeEpsilon < delay) {
        // The timeline has moved back into the delay: a tween that has already played shows its
        // start again.
        if (started) Goto(0.0, true);
        return;
    }
    delayDone = true;
    if (!started) {
        started = true;
        if (!Protect("start", [&] { Startup(); })) return;
    }
    const double total = TotalDuration();
    const double p = std::min(t - delay, total);
    const bool atEnd = Reached(p, total);
    position = atEnd ? total : std::max(0.0, p);
    Goto(position, true);
    if (killed) return;
    // Unlike in Advance, the end does not kill the tween, as the sequence may play it again. The
    // flag keeps OnComplete from repeating while the time stays at the end, and moving back clears
    // it.
    if (atEnd && !completed) {
        completed = true;
        if (onComplete) Protect("OnComplete", onComplete, false);
    } else if (!atEnd) {
        completed = false;
    }
}

bool SequenceCore::Place(std::shared_ptr<TweenCore> tween, double at) {
    if (!tween || tween->killed) return false;
    if (started || tween->nested || tween->started || tween.get() == this) {
        Log::Error(Str("Cannot place ", tween->Describe(), " in a sequence: it already plays or the sequence has begun"));
        return false;
    }
    if (tween->loops < 0) {
        Log::Warning(Str(tween->Describe(), " loops forever; inside a sequence it plays once"));
        tween->loops = 1;
    }
    tween->nested = true;
    at = std::max(0.0, at);
    // Grows only when the item ends later than all before it: a span of 2 placed at 1 turns 2.5
    // into 3, placed at 0 it changes nothing.
    duration = std::max(duration, at + tween->Span());
    lastStart = at;
    items.push_back({std::move(tween), {}, at, -1.0});
    return true;
}

void SequenceCore::PlaceCallback(std::function<void()> callback, double at) {
    if (started) {
        Log::Error("Cannot add a callback to a sequence that has begun");
        return;
    }
    at = std::max(0.0, at);
    duration = std::max(duration, at);
    items.push_back({nullptr, std::move(callback), at, -1.0});
}

void SequenceCore::Render(int64_t loop, float fraction) {
    if (loop != renderedLoop) {
        // A frame that crosses into the next loop first plays the rest of the last one.
        if (renderedLoop >= 0 && loop > renderedLoop) RenderAt(renderedLoop, 1.0f);
        renderedLoop = loop;
        previousTime = -1.0;
        // A restart plays every tween again; the way back of a yoyo only rewinds them.
        for (auto& item : items) {
            item.lastTime = -1.0;
            if (item.tween && loopType != LoopType::Yoyo) item.tween->completed = false;
        }
    }
    RenderAt(loop, fraction);
}

void SequenceCore::RenderAt(int64_t loop, float fraction) {
    const double s = static_cast<double>(Eased(loop, fraction)) * duration;
    const double before = previousTime;
    previousTime = s;
    for (size_t i = 0; i < items.size() && !killed; ++i) {
        Item& item = items[i];
        if (item.tween) {
            // Not reached yet in this loop, so its start value stays unread. An item that has
            // played goes on and is clamped to 0, which rewinds it.
            if (s - item.at < 0.0 && item.lastTime < 0.0) continue;
            double t = std::clamp(s - item.at, 0.0, item.tween->Span());
            // Items whose clamped time has not changed are left alone: with a span of 2 placed at
            // 1, times 4 and 5 both clamp to 2.
            if (t == item.lastTime) continue;
            item.lastTime = t;
            item.tween->RenderInSequence(t);
        } else if (item.callback && Reached(s, item.at) && !Reached(before, item.at)) {
            // Callbacks fire going forward only.
            Protect("sequence callback", item.callback, false);
        }
    }
}

void SequenceCore::OnKilled() {
    // Placed tweens end with their sequence, without completing, and before the sequence's own
    // OnKill.
    for (auto& item : items) {
        if (item.tween) item.tween->Kill(false);
    }
}

}  // namespace engine::detail
