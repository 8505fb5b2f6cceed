/*
 * Runs a timed coroutine on a host component, calling back at the start, during progress and at
 * the end. CreateRoutine fills in the fields and then calls Start, which hands Run a shared
 * pointer to the object so that it outlives its holders while running. Run reads duration, step
 * and callbacks from the object as it goes, so the setters and UpdateTiming also affect a routine
 * under way.
 */
#include "framework/services/BetterRoutine.h"

#include "engine/core/World.h"

namespace Quorvel::Utility {

std::shared_ptr<BetterRoutine> BetterRoutine::CreateRoutine(engine::Component& behaviour, float duration, float step,
                                                            Callback startCallback, ActionCallback actionCallback,
                                                            Callback endCallback) {
    // The constructor is private, which rules out make_shared. The shared pointer must exist
    // before Start, because Start calls shared_from_this.
    std::shared_ptr<BetterRoutine> routine(new BetterRoutine());
    routine->_behaviour = &behaviour;
    routine->_delay = duration;
    routine->_step = step;
    routine->_startCallback = std::move(startCallback);
    routine->_actionCallback = std::move(actionCallback);
    routine->_endCallback = std::move(endCallback);
    // Comes last because the start callback already runs inside this call.
    routine->Start();
    return routine;
}

std::shared_ptr<BetterRoutine> BetterRoutine::CreateRoutine(engine::Component& behaviour, float duration,
                                                            Callback endCallback) {
    return CreateRoutine(behaviour, duration, 0.0f, nullptr, nullptr, std::move(endCallback));
}

void BetterRoutine::Start() {
    engine::Component* behaviour = _behaviour.Get();
    if (!behaviour) return;
    _routine = behaviour->StartRoutine(Run(shared_from_this()));
}

void BetterRoutine::Stop() {
    if (engine::Component* behaviour = _behaviour.Get()) behaviour->StopRoutine(_routine);
    _routine.Reset();
}

void BetterRoutine::UpdateTiming(float duration, float step) {
    _delay = duration;
    _step = step;
}

engine::Routine BetterRoutine::Run(std::shared_ptr<BetterRoutine> self) {
    BetterRoutine& r = *self;
    r._running = true;
    r._time = 0.0f;
    if (r._startCallback) r._startCallback();
    float sinceAction = 0.0f;
    // The test includes equality, so a duration of 0 still waits one frame before ending. A
    // negative duration skips the loop and ends at once.
    while (r._time <= r._delay) {
        co_await engine::NextFrame();
        // Looked up again after every wait, since the component may have gone in between; the
        // routine then ends without the final callbacks.
        engine::Component* behaviour = r._behaviour.Get();
        if (!behaviour) co_return;
        const float dt = behaviour->world().time().deltaTime;
        r._time += dt;
        if (r._step <= 0.0f) {
            if (r._actionCallback) r._actionCallback(r._time);
        } else {
            sinceAction += dt;
            if (sinceAction >= r._step) {
                // The surplus is dropped, not carried over: with a step of 0.5 and frames of 0.2,
                // the calls come at about 0.6 and 1.2.
                sinceAction = 0.0f;
                if (r._actionCallback) r._actionCallback(r._time);
            }
        }
    }
    // The last frame usually overshoots, so progress closes with the exact duration. With a
    // duration of 1 and frames of 0.3, the callback gets about 1.2 and then 1.
    if (r._actionCallback) r._actionCallback(r._delay);
    if (r._endCallback) r._endCallback();
    r._running = false;
}

}  // namespace Quorvel::Utility
