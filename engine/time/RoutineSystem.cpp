/*
 * Owns the started routines and resumes each when its wait is over. Start registers a task and
 * runs its first segment at once; Step resumes the innermost frame, then either ends the task or
 * has Arm turn the recorded request into a deadline or condition that OnPhase tests in later
 * frames or physics steps. Tasks are listed in tasks for the passes and in byOwner for stopping by
 * component. End unlinks from the second at once but leaves the first to Compact, since a pass may
 * be indexing it.
 */
#include "engine/time/RoutineSystem.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/time/ObjectKey.h"
#include "engine/time/TimeMath.h"

namespace engine {
namespace {

// The owner is looked up afresh because a step may destroy its own component before the failure is
// logged.
std::string DescribeOwner(const detail::RoutineTask& task) {
    if (Component* c = task.owner.Get()) return Str(c->TypeName(), " on '", c->gameObject().name(), "'");
    return "a destroyed component";
}

void LogFailure(const detail::RoutineTask& task, const char* step, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(Str("Exception in ", step, " of ", DescribeOwner(task), ": ", e.what()));
    } catch (...) {
        Log::Error(Str("Exception in ", step, " of ", DescribeOwner(task)));
    }
}

}  // namespace

RoutineSystem::~RoutineSystem() {
    // Frames hold the routines' locals; free them while the tasks still know them.
    for (auto& t : tasks) t->routine = Routine();
}

RoutineHandle RoutineSystem::Start(Component& owner, Routine routine) {
    if (!routine.IsValid()) return {};
    if (!owner.IsAlive() || !owner.gameObject().activeInHierarchy()) {
        Log::Warning(Str("Routine not started: '", owner.gameObject().name(), "' is not active (", owner.TypeName(), ")"));
        return {};
    }
    auto task = std::make_shared<detail::RoutineTask>();
    task->routine = std::move(routine);
    task->owner = Ref<Component>(&owner);
    task->ownerKey = detail::ObjectKey(owner);
    tasks.push_back(task);
    byOwner[task->ownerKey].push_back(task);
    ++running;
    RoutineHandle handle(task);
    // The task is listed before its first step, so code in that segment can already stop it
    // through its owner. By the time Start returns, the handle may name a routine that has ended.
    Step(task, owner.world());
    return handle;
}

void RoutineSystem::Stop(Component& owner, const RoutineHandle& handle) {
    auto task = handle.task.lock();
    if (!task || task->ended) return;
    if (task->ownerKey != detail::ObjectKey(owner)) {
        Log::Warning(Str("StopRoutine on ", owner.TypeName(), " of '", owner.gameObject().name(),
                         "' names a routine that another component runs; nothing stopped"));
        return;
    }
    End(*task);
}

void RoutineSystem::StopAll(Component& owner) { EndAllOf(detail::ObjectKey(owner)); }

// Taking the pointer by value keeps the task alive while the step adds to tasks or ends this one.
void RoutineSystem::Step(TaskPtr task, const World& world) {
    if (task->ended) return;
    Routine::Handle root = task->routine.frame;
    std::coroutine_handle<> next = root.promise().current;
    // While running is set, End leaves the frame alone, since destroying a coroutine that is
    // executing is undefined behaviour.
    task->running = true;
    next.resume();
    task->running = false;
    if (task->ended) {
        // Stopped from inside its own step: the frame could only go once it had suspended.
        task->routine = Routine();
        return;
    }
    if (root.done()) {
        // The error lives in the frame that End destroys, so it is logged first.
        if (root.promise().error) LogFailure(*task, "routine step", root.promise().error);
        End(*task);
        return;
    }
    Arm(*task, world);
}

void RoutineSystem::Arm(detail::RoutineTask& task, const World& world) {
    detail::RoutineRequest& r = task.routine.frame.promise().request;
    const Time& t = world.time();
    // A suspension that recorded no request counts as waiting for the next frame.
    task.wait = r.kind == detail::RoutineWait::None ? detail::RoutineWait::NextFrame : r.kind;
    task.afterFrame = t.frameCount;
    task.afterStep = physicsSteps;
    if (task.wait == detail::RoutineWait::ScaledSeconds) task.until = t.time + r.seconds;
    if (task.wait == detail::RoutineWait::RealSeconds) task.until = t.unscaledTime + r.seconds;
    task.predicate = std::move(r.predicate);
    task.other = std::move(r.other);
    // Cleared so that a later suspension cannot pick up this wait again.
    r = {};
}

bool RoutineSystem::IsReady(detail::RoutineTask& task, const World& world) {
    const Time& t = world.time();
    // This gate makes even a wait that is already over last one frame: WaitSeconds(0) armed in
    // frame 10 has a deadline equal to the current time, but resumes in frame 11.
    if (t.frameCount <= task.afterFrame) return false;
    switch (task.wait) {
        case detail::RoutineWait::ScaledSeconds: return detail::Reached(t.time, task.until);
        case detail::RoutineWait::RealSeconds: return detail::Reached(t.unscaledTime, task.until);
        case detail::RoutineWait::Until:
        case detail::RoutineWait::While: {
            bool holds = false;
            try {
                // An empty predicate reads as false, so WaitUntil never resumes and WaitWhile
                // resumes on the next frame.
                holds = task.predicate && task.predicate();
            } catch (...) {
                LogFailure(task, task.wait == detail::RoutineWait::Until ? "WaitUntil" : "WaitWhile",
                           std::current_exception());
                End(task);
                return false;
            }
            return task.wait == detail::RoutineWait::Until ? holds : !holds;
        }
        case detail::RoutineWait::OtherRoutine: {
            auto other = task.other.lock();
            return !other || other->ended;
        }
        case detail::RoutineWait::PhysicsStep: return false;
        default: return true;
    }
}

void RoutineSystem::OnPhase(FramePhase phase, World& world) {
    if (phase != FramePhase::Routines && phase != FramePhase::FixedSimulation) return;
    bool physics = phase == FramePhase::FixedSimulation;
    // Counted before the loop: a wait armed at count 7 is ready when the count becomes 8, while
    // one armed during that pass stores 8 and waits for 9.
    if (physics) ++physicsSteps;
    ++passDepth;
    // Routines started during the pass ran their first segment already; they wait.
    const size_t count = tasks.size();
    // Ended tasks stay in the list until the pass is over, so the indices hold; a task started
    // meanwhile may move the pointers, but not the tasks behind them.
    for (size_t i = 0; i < count; ++i) {
        detail::RoutineTask& task = *tasks[i];
        if (task.ended) continue;
        bool ready = physics ? task.wait == detail::RoutineWait::PhysicsStep && task.afterStep < physicsSteps
                             : IsReady(task, world);
        if (ready && !task.ended) Step(tasks[i], world);
    }
    --passDepth;
    Compact();
}

void RoutineSystem::End(detail::RoutineTask& task) {
    if (task.ended) return;
    task.ended = true;
    --running;
    ++endedSinceCompact;
    task.predicate = nullptr;
    task.other.reset();
    auto it = byOwner.find(task.ownerKey);
    if (it != byOwner.end()) {
        auto& list = it->second;
        list.erase(std::remove_if(list.begin(), list.end(), [&](const TaskPtr& p) { return p.get() == &task; }),
                   list.end());
        if (list.empty()) byOwner.erase(it);
    }
    // Frees the locals of the whole nested chain; a routine stopped from within its own step is
    // left for Step to free.
    if (!task.running) task.routine = Routine();
}

void RoutineSystem::EndAllOf(uint64_t ownerKey) {
    auto it = byOwner.find(ownerKey);
    if (it == byOwner.end()) return;
    // Taken out first, so each End finds nothing left to unlink.
    std::vector<TaskPtr> list = std::move(it->second);
    byOwner.erase(it);
    for (auto& task : list) End(*task);
}

void RoutineSystem::Compact() {
    if (passDepth > 0 || endedSinceCompact == 0) return;
    tasks.erase(std::remove_if(tasks.begin(), tasks.end(), [](const TaskPtr& p) { return p->ended && !p->running; }),
                tasks.end());
    endedSinceCompact = 0;
}

void RoutineSystem::OnComponentDestroyed(Component& c) { EndAllOf(detail::ObjectKey(c)); }

void RoutineSystem::OnObjectDeactivated(GameObject& go) {
    if (byOwner.empty()) return;
    // The routines are ended here, not paused, so reactivating the object does not bring them
    // back.
    for (size_t i = 0; i < go.componentCount(); ++i) EndAllOf(detail::ObjectKey(go.componentAt(i)));
}

void RoutineSystem::OnTeardown(World&) {
    byOwner.clear();
    // A copy is walked because destroying a routine's locals can run code that changes tasks.
    std::vector<TaskPtr> all = tasks;
    for (auto& task : all) End(*task);
    Compact();
}

// Component's routine verbs live here, with the system that runs them.
RoutineHandle Component::StartRoutine(Routine routine) {
    return world().GetOrAddSystem<RoutineSystem>().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (auto* system = world().GetSystem<RoutineSystem>()) system->Stop(*this, handle);
}

void Component::StopAllRoutines() {
    if (auto* system = world().GetSystem<RoutineSystem>()) system->StopAll(*this);
}

}  // namespace engine
