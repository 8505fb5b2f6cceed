/*
 * Passes control between nested coroutines and records what a suspended chain is waiting for. The
 * outermost promise holds the shared state: awaiting a child makes the child current and runs it,
 * finishing hands control back to the parent, and a wait stores its request there and returns to
 * whoever resumed the chain. The routine system then reads that request and later resumes current.
 */
#include "engine/time/Routine.h"

#include "engine/time/RoutineSystem.h"
#include "engine/time/TimeMath.h"

namespace engine {
namespace {
// Valid only because the handles passed in belong to Routine promises; from_address checks
// nothing.
Routine::Handle Typed(std::coroutine_handle<> h) { return Routine::Handle::from_address(h.address()); }

detail::RoutineWaitAwaiter MakeWait(detail::RoutineWait kind, double seconds = 0.0,
                                    std::function<bool()> predicate = {}) {
    detail::RoutineWaitAwaiter a;
    a.request.kind = kind;
    a.request.seconds = seconds;
    a.request.predicate = std::move(predicate);
    return a;
}

void Record(Routine::Handle awaiting, detail::RoutineRequest request) {
    detail::RoutinePromiseBase& root = Typed(awaiting.promise().root).promise();
    root.request = std::move(request);
    root.current = awaiting;
}
}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (frame) frame.destroy();
        frame = std::exchange(other.frame, {});
    }
    return *this;
}

Routine::~Routine() {
    // Destroying the outermost frame also destroys any nested routine it is awaiting,
    // since that Routine is a temporary living in this frame.
    if (frame) frame.destroy();
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle self) noexcept {
    std::coroutine_handle<> parent = self.promise().parent;
    // The outermost routine has no parent: the noop handle returns to the resumer, with the frame
    // still suspended at its end so that its done state and error can be read.
    if (!parent) return std::noop_coroutine();
    Typed(self.promise().root).promise().current = parent;
    return parent;
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle awaiting) noexcept {
    // The root is passed down, so when an outer routine awaits a middle one that awaits an inner
    // one, the inner one points straight at the outer.
    child.promise().root = awaiting.promise().root;
    child.promise().parent = awaiting;
    Typed(awaiting.promise().root).promise().current = child;
    return child;
}

void Routine::NestedAwaiter::await_resume() const {
    if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

void detail::RoutineWaitAwaiter::await_suspend(Routine::Handle awaiting) noexcept {
    Record(awaiting, std::move(request));
}

bool RoutineHandle::IsRunning() const {
    // A task can outlive its routine, as an ended one stays listed until the system compacts, so
    // ended is tested as well as the lock.
    auto t = task.lock();
    return t && !t->ended;
}

bool RoutineHandle::Awaiter::await_ready() const noexcept {
    auto t = other.lock();
    return !t || t->ended;
}

void RoutineHandle::Awaiter::await_suspend(Routine::Handle awaiting) noexcept {
    detail::RoutineRequest r;
    r.kind = detail::RoutineWait::OtherRoutine;
    r.other = other;
    Record(awaiting, std::move(r));
}

detail::RoutineWaitAwaiter NextFrame() { return MakeWait(detail::RoutineWait::NextFrame); }
detail::RoutineWaitAwaiter WaitSeconds(float seconds) {
    return MakeWait(detail::RoutineWait::ScaledSeconds, detail::ExactSeconds(seconds));
}
detail::RoutineWaitAwaiter WaitRealSeconds(float seconds) {
    return MakeWait(detail::RoutineWait::RealSeconds, detail::ExactSeconds(seconds));
}
detail::RoutineWaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return MakeWait(detail::RoutineWait::Until, 0.0, std::move(predicate));
}
detail::RoutineWaitAwaiter WaitWhile(std::function<bool()> predicate) {
    return MakeWait(detail::RoutineWait::While, 0.0, std::move(predicate));
}
detail::RoutineWaitAwaiter NextPhysicsStep() { return MakeWait(detail::RoutineWait::PhysicsStep); }

}  // namespace engine
