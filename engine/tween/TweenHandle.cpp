/*
 * Carries out the handle calls that need more than setting a field: From on value tweens and the
 * building of sequences. Handles hold the core weakly, so each call locks it first and does
 * nothing once it is gone or killed. Append, Join and Insert differ only in the start time they
 * pass to Place, and SequenceCore makes the final checks.
 */
#include "engine/tween/TweenHandle.h"

#include <exception>

namespace engine {

TweenHandle& TweenHandle::From() {
    auto c = Live();
    if (!c) return *this;
    if (c->started) {
        Log::Error(Str("From on ", c->Describe(), ": it has already started"));
        return *this;
    }
    RunFrom([&] {
        if (!c->FromGivenEnd()) Log::Error(Str("From on ", c->Describe(), ": only value tweens start from their end"));
    });
    return *this;
}

// From calls the getter and setter at once, outside the tween's own Protect. An exception is
// logged here and leaves the tween alive.
void TweenHandle::RunFrom(const std::function<void()>& apply) {
    try {
        apply();
    } catch (const std::exception& e) {
        Log::Error(Str("Exception in From of a tween: ", e.what()));
    } catch (...) {
        Log::Error("Exception in From of a tween");
    }
}

std::shared_ptr<detail::SequenceCore> SequenceHandle::Sequence() const {
    return std::dynamic_pointer_cast<detail::SequenceCore>(Live());
}

SequenceHandle& SequenceHandle::Place(const std::weak_ptr<detail::TweenCore>& tween, double at, bool join) {
    auto seq = Sequence();
    auto t = tween.lock();
    if (!seq || !t) return *this;
    // A join takes the start of the tween placed last, so `at` is ignored.
    seq->Place(std::move(t), join ? seq->lastStart : at);
    return *this;
}

SequenceHandle& SequenceHandle::Append(const TweenHandle& tween) {
    auto seq = Sequence();
    // The current duration is the end of the timeline, so the tween starts after everything placed
    // so far.
    return Place(tween.core, seq ? seq->duration : 0.0, false);
}

SequenceHandle& SequenceHandle::Join(const TweenHandle& tween) { return Place(tween.core, 0.0, true); }

SequenceHandle& SequenceHandle::Insert(float atSeconds, const TweenHandle& tween) {
    return Place(tween.core, detail::ExactSeconds(atSeconds), false);
}

SequenceHandle& SequenceHandle::Append(const SequenceHandle& sequence) { return Append(TweenHandle(sequence)); }
SequenceHandle& SequenceHandle::Join(const SequenceHandle& sequence) { return Join(TweenHandle(sequence)); }
SequenceHandle& SequenceHandle::Insert(float atSeconds, const SequenceHandle& sequence) {
    return Insert(atSeconds, TweenHandle(sequence));
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    auto seq = Sequence();
    if (!seq) return *this;
    if (seq->started) {
        Log::Error("Cannot add an interval to a sequence that has begun");
        return *this;
    }
    // An interval adds no item, it only moves the end: after 0.5 on a timeline of 2 seconds, the
    // next Append starts at 2.5. A negative interval adds nothing.
    seq->duration += std::max(0.0, detail::ExactSeconds(seconds));
    return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> callback) {
    if (auto seq = Sequence()) seq->PlaceCallback(std::move(callback), seq->duration);
    return *this;
}

SequenceHandle& SequenceHandle::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (auto seq = Sequence()) seq->PlaceCallback(std::move(callback), detail::ExactSeconds(atSeconds));
    return *this;
}

}  // namespace engine
