#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/SharedReference.h"
#include "engine/reflect/ActionList.h"
#include "engine/time/Routine.h"

namespace Quorvel::Utility {

class QV_UtilityAnimations;

enum class UtilityAnimationMode { PopIn = 0, PopOut = 1 };

struct UtilityAnimationObject {
    engine::Ref<QV_UtilityAnimations> obj;
    UtilityAnimationMode mode = UtilityAnimationMode::PopIn;

    void Reflect(engine::Reflector& r);
};

/// Plays authored steps over frames: callbacks, waits, a wait for an outside Continue,
/// nested sequences and pops. One playback at a time; disabling or destroying the
/// component ends it.
class QV_Sequence final : public engine::Component {
public:
    enum class Type { Event = 0, Sequence = 1, Delay = 2, WaitForContinue = 3, End = 4, UtilityAnimations = 5 };

    struct Step {
        Type type = Type::Event;
        bool conditional = false;
        bool invertCondition = false;
        engine::SharedReference<bool> condition;
        /// Seconds waited before the step acts; at least until the next frame.
        engine::SharedReference<float> delay;
        engine::ActionList onStep;
        engine::Ref<QV_Sequence> sequence;
        std::vector<UtilityAnimationObject> animationObjects;

        bool Condition() const { return condition.Value() != invertCondition; }
        void Reflect(engine::Reflector& r);
    };

    /// Delays on real time instead of game time.
    bool useUnscaledTime = false;
    std::vector<Step> steps;
    /// Set by a waiting step, cleared by Continue.
    bool waitForContinue = false;

    /// Restarts from the first step.
    void Play();
    void Stop();
    /// Lets a waiting step go on; lost when no step waits.
    void Continue() { waitForContinue = false; }

    void Reflect(engine::Reflector& r) override;

protected:
    void OnDisable() override { StopAllRoutines(); }

private:
    /// Static over a handle: a nested sequence's steps run in the outer routine and must not
    /// outlive their component.
    static engine::Routine PlaySteps(engine::Ref<QV_Sequence> sequence);
};

}  // namespace Quorvel::Utility

ENGINE_REFLECT_ENUM(Quorvel::Utility::UtilityAnimationMode, "UtilityAnimationMode", {0, "PopIn"}, {1, "PopOut"});
ENGINE_REFLECT_ENUM(Quorvel::Utility::QV_Sequence::Type, "QV_Sequence.Type", {0, "Event"}, {1, "Sequence"},
                    {2, "Delay"}, {3, "WaitForContinue"}, {4, "End"}, {5, "UtilityAnimations"});
