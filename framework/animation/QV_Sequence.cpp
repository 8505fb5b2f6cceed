/*
 * Runs a list of authored steps as one coroutine, in index order. Play ends this component's
 * running routines and starts PlaySteps, which tests a step's condition, waits its delay and then
 * acts on a copy of it. The component is held through a handle and fetched again after a wait,
 * since by then it may be gone or its list changed. Continue releases a waiting step by clearing a
 * flag that the wait polls.
 */
#include "framework/animation/QV_Sequence.h"

#include "engine/reflect/Reflector.h"
#include "framework/animation/QV_UtilityAnimations.h"

namespace Quorvel::Utility {

void UtilityAnimationObject::Reflect(engine::Reflector& r) {
    r.Field("obj", obj);
    r.Field("mode", mode);
}

void QV_Sequence::Step::Reflect(engine::Reflector& r) {
    r.Field("type", type);
    r.Field("conditional", conditional);
    r.Field("invertCondition", invertCondition);
    r.Field("condition", condition);
    r.Field("delay", delay);
    r.Field("onStep", onStep);
    r.Field("sequence", sequence);
    r.Field("animationObjects", animationObjects);
}

void QV_Sequence::Play() {
    StopAllRoutines();
    StartRoutine(PlaySteps(engine::Ref<QV_Sequence>(this)));
}

void QV_Sequence::Stop() { StopAllRoutines(); }

engine::Routine QV_Sequence::PlaySteps(engine::Ref<QV_Sequence> sequence) {
    for (size_t i = 0;; ++i) {
        QV_Sequence* self = sequence.Get();
        // The index is kept across waits, so a list that has shrunk to i entries or fewer ends the
        // playback.
        if (!self || i >= self->steps.size()) co_return;
        const Step& step = self->steps[i];
        // Read on arrival, before the delay: a step that fails its condition costs no wait.
        if (step.conditional && !step.Condition()) continue;
        if (step.type == Type::End) co_return;
        if (step.type == Type::WaitForContinue) {
            // Raised on arrival, so a Continue made earlier cannot release this step.
            self->waitForContinue = true;
            co_await engine::WaitWhile([sequence] {
                auto* s = sequence.Get();
                return s && s->waitForContinue;
            });
            continue;
        }
        const float delay = step.delay.Value();
        if (self->useUnscaledTime) {
            co_await engine::WaitRealSeconds(delay);
        } else {
            co_await engine::WaitSeconds(delay);
        }
        self = sequence.Get();
        if (!self || i >= self->steps.size()) co_return;
        // Copied: a step's callbacks may change the list or play this sequence again.
        Step current = self->steps[i];
        switch (current.type) {
            case Type::Event:
                current.onStep.Invoke();
                break;
            case Type::Sequence:
                // The next outer step starts only after the nested list has ended; nested delays
                // follow the nested component's own useUnscaledTime.
                if (current.sequence) co_await PlaySteps(current.sequence);
                break;
            case Type::UtilityAnimations:
                // Pops are started but not awaited, so later steps run while they play.
                for (const UtilityAnimationObject& entry : current.animationObjects) {
                    auto* animations = entry.obj.Get();
                    if (!animations) continue;
                    if (entry.mode == UtilityAnimationMode::PopOut) {
                        animations->PopOut();
                    } else {
                        animations->PopIn();
                    }
                }
                break;
            default:
                break;
        }
    }
}

void QV_Sequence::Reflect(engine::Reflector& r) {
    engine::Component::Reflect(r);
    r.Field("useUnscaledTime", useUnscaledTime);
    r.Field("steps", steps);
    r.Method("Play", &QV_Sequence::Play);
    r.Method("Stop", &QV_Sequence::Stop);
    r.Method("Continue", &QV_Sequence::Continue);
}

}  // namespace Quorvel::Utility
