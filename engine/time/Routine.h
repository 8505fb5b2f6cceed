#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Ref.h"

namespace engine {

class Component;
class Routine;
class RoutineHandle;

namespace detail {

class RoutineTask;

/// What a suspended routine waits for. Every wait lasts at least until the next frame
/// (or the next physics step), so a loop of waits never spins inside one frame.
enum class RoutineWait : uint8_t { None, NextFrame, ScaledSeconds, RealSeconds, Until, While, PhysicsStep, OtherRoutine };

/// The wait a routine asked for at its last suspension; the system arms it with the
/// world's clock right after the step returns.
struct RoutineRequest {
    RoutineWait kind = RoutineWait::None;
    double seconds = 0.0;
    std::function<bool()> predicate;
    std::weak_ptr<RoutineTask> other;
};

struct RoutinePromiseBase {
    /// The innermost routine of a nested chain records its wait on the outermost one.
    std::coroutine_handle<> root;
    std::coroutine_handle<> parent;
    /// On the outermost routine: the innermost suspended frame, which resumes next.
    std::coroutine_handle<> current;
    RoutineRequest request;
    std::exception_ptr error;
};

}  // namespace detail

/// A C++20 coroutine run by the engine on a component: write `Routine Fade() { ...
/// co_await WaitSeconds(1); ... }` and start it with StartRoutine. A routine that is
/// never started is freed unstarted; awaiting one (`co_await Child();`) runs it inside
/// this one, from its first segment at once, and continues when it ends. Parameters are
/// copied into the frame, but a lambda routine's captures stay in the lambda object,
/// which must outlive the routine: prefer member functions and parameters.
class Routine {
public:
    struct promise_type : detail::RoutinePromiseBase {
        Routine get_return_object() {
            auto self = std::coroutine_handle<promise_type>::from_promise(*this);
            root = current = self;
            return Routine(self);
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : frame(std::exchange(other.frame, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool IsValid() const { return static_cast<bool>(frame); }

    /// Runs the routine nested in the awaiting one; an exception it lets out is rethrown
    /// in the awaiting routine.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
        void await_resume() const;
    };
    NestedAwaiter operator co_await() && noexcept { return {frame}; }
    NestedAwaiter operator co_await() & noexcept { return {frame}; }

private:
    friend class RoutineSystem;
    explicit Routine(Handle h) : frame(h) {}

    Handle frame;
};

/// A weak handle to a started routine. It reads as not running once the routine has
/// ended, been stopped, or its component is gone.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    void Reset() { task.reset(); }
    bool operator==(const RoutineHandle& other) const { return !task.owner_before(other.task) && !other.task.owner_before(task); }

    /// Waits until that routine has ended (not at all when it already has).
    struct Awaiter {
        std::weak_ptr<detail::RoutineTask> other;
        bool await_ready() const noexcept;
        void await_suspend(Routine::Handle awaiting) noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const noexcept { return {task}; }

private:
    friend class RoutineSystem;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineTask> t) : task(std::move(t)) {}
    std::weak_ptr<detail::RoutineTask> task;
};

namespace detail {
/// Records a wait on the outermost routine of the chain; every awaitable below is one.
struct RoutineWaitAwaiter {
    RoutineRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle awaiting) noexcept;
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Resumes in the next frame's routine phase.
detail::RoutineWaitAwaiter NextFrame();
/// Scaled time: resumes in the first frame whose accumulated scaled time since the wait
/// began reaches `seconds`; a wait of 0 or less lasts one frame. Frozen at time scale 0.
detail::RoutineWaitAwaiter WaitSeconds(float seconds);
/// Real time, unaffected by the time scale.
detail::RoutineWaitAwaiter WaitRealSeconds(float seconds);
/// Checked once per frame from the next frame on; resumes in the first frame it holds.
detail::RoutineWaitAwaiter WaitUntil(std::function<bool()> predicate);
/// Checked once per frame from the next frame on; resumes in the first frame it fails.
detail::RoutineWaitAwaiter WaitWhile(std::function<bool()> predicate);
/// Resumes inside the next physics step, after its FixedUpdates.
detail::RoutineWaitAwaiter NextPhysicsStep();

}  // namespace engine
