#pragma once

#include <functional>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

/// A data asset that carries one routine body over an argument of type T. Subclasses
/// supply the body; bring the other overloads in with `using QV_RoutineObject<T>::Routine;`.
template <class T>
class QV_RoutineObject : public engine::Asset {
public:
    virtual engine::Routine Routine(engine::Ref<engine::Component> caller, T argument) = 0;

    /// Runs the body to its end, then calls `onComplete` when given.
    engine::Routine Routine(engine::Ref<engine::Component> caller, T argument, std::function<void()> onComplete) {
        co_await Routine(caller, std::move(argument));
        if (onComplete) onComplete();
    }

    /// Starts that routine on the runner, which is also the caller.
    engine::RoutineHandle PlayRoutine(engine::Component& runner, T argument, std::function<void()> onComplete) {
        return runner.StartRoutine(
            Routine(engine::Ref<engine::Component>(&runner), std::move(argument), std::move(onComplete)));
    }

protected:
    QV_RoutineObject() = default;
};
