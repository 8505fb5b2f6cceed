#pragma once

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace Quorvel::Utility {

/// A timed routine on scaled time with start, progress and end callbacks, run on a
/// component. It is shared: the running routine keeps it alive, and so may its holders.
class BetterRoutine : public std::enable_shared_from_this<BetterRoutine> {
public:
    using Callback = std::function<void()>;
    using ActionCallback = std::function<void(float)>;

    /// Makes the routine object, starts it and returns it. `step` is the seconds between
    /// progress callbacks; 0 or less calls it every frame.
    static std::shared_ptr<BetterRoutine> CreateRoutine(engine::Component& behaviour, float duration, float step,
                                                        Callback startCallback, ActionCallback actionCallback,
                                                        Callback endCallback);
    static std::shared_ptr<BetterRoutine> CreateRoutine(engine::Component& behaviour, float duration,
                                                        Callback endCallback);

    /// The first step runs inside the call. Nothing starts when the component is gone.
    void Start();
    /// Stops at once, without the end callback; IsRunning keeps its value.
    void Stop();
    void UpdateTiming(float duration, float step);
    void SetStartCallback(Callback callback) { _startCallback = std::move(callback); }
    void SetActionCallback(ActionCallback callback) { _actionCallback = std::move(callback); }
    void SetEndCallback(Callback callback) { _endCallback = std::move(callback); }
    float Duration() const { return _delay; }
    bool IsRunning() const { return _running; }

private:
    BetterRoutine() = default;
    static engine::Routine Run(std::shared_ptr<BetterRoutine> self);

    engine::RoutineHandle _routine;
    bool _running = false;
    engine::Ref<engine::Component> _behaviour;
    float _delay = 0.0f;
    float _time = 0.0f;
    float _step = 0.0f;
    Callback _startCallback;
    ActionCallback _actionCallback;
    Callback _endCallback;
};

}  // namespace Quorvel::Utility
