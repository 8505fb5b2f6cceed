/*
 * Keeps a flat list of calls to make later by method name and makes the due ones once per frame.
 * Component's verbs reach it through the world, Add checks the method and appends a record, and
 * OnPhase collects, orders and invokes what is due. Cancelling a call, firing a one-shot or losing
 * the target only marks the record dead, and the end of a pass erases it, so indices hold while
 * methods run. A total and a count per target follow the live records.
 */
#include "engine/time/DelayedCallSystem.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/time/ObjectKey.h"
#include "engine/time/TimeMath.h"

namespace engine {
namespace {
// A repeat interval of 0 would fire on every frame even at time scale 0; this keeps such
// a call on scaled time while firing it at most once per frame.
constexpr double MinimumRepeat = 1e-5;
}  // namespace

bool DelayedCallSystem::Schedule(Component& target, std::string_view method, float delay) {
    return Add(target, method, delay, false, 0.0f);
}

bool DelayedCallSystem::ScheduleRepeating(Component& target, std::string_view method, float firstDelay,
                                          float repeatEvery) {
    return Add(target, method, firstDelay, true, repeatEvery);
}

bool DelayedCallSystem::Add(Component& target, std::string_view method, float delay, bool repeating, float every) {
    if (!target.IsAlive()) return false;
    if (!TypeRegistry::Global().FindMethod(target, method)) {
        Log::Warning(Str("Delayed call of '", method, "' not scheduled: ", target.TypeName(), " on '",
                         target.gameObject().name(), "' has no method of that name"));
        return false;
    }
    uint64_t key = detail::ObjectKey(target);
    // Only repeating calls of this name are replaced; one-shot calls of the same method pile up
    // and each fires on its own.
    if (repeating) KillWhere(key, [&](const Call& c) { return c.repeating && c.method == method; });
    Call call;
    call.target = Ref<Component>(&target);
    call.key = key;
    call.method = std::string(method);
    // The due time is absolute scaled time and a negative delay counts as 0: at time 12, delays of
    // -3 and 0 both give 12.
    call.due = target.world().time().time + std::max(0.0, detail::ExactSeconds(delay));
    call.every = std::max(MinimumRepeat, detail::ExactSeconds(every));
    call.repeating = repeating;
    calls.push_back(std::move(call));
    ++perTarget[key];
    ++pending;
    return true;
}

// Records die only here, and the early return keeps pending and perTarget from dropping twice for
// one call. The record itself stays in calls, because OnPhase may be holding indices into it.
void DelayedCallSystem::Kill(Call& call) {
    if (call.dead) return;
    call.dead = true;
    --pending;
    auto it = perTarget.find(call.key);
    if (it != perTarget.end() && --it->second <= 0) perTarget.erase(it);
}

template <class Match>
void DelayedCallSystem::KillWhere(uint64_t key, Match match) {
    if (!perTarget.count(key)) return;
    for (auto& c : calls) {
        if (!c.dead && c.key == key && match(c)) Kill(c);
    }
}

void DelayedCallSystem::Cancel(const Component& target) {
    KillWhere(detail::ObjectKey(target), [](const Call&) { return true; });
}

void DelayedCallSystem::Cancel(const Component& target, std::string_view method) {
    KillWhere(detail::ObjectKey(target), [&](const Call& c) { return c.method == method; });
}

bool DelayedCallSystem::IsPending(const Component& target) const { return perTarget.count(detail::ObjectKey(target)) > 0; }

bool DelayedCallSystem::IsPending(const Component& target, std::string_view method) const {
    uint64_t key = detail::ObjectKey(target);
    if (!perTarget.count(key)) return false;
    return std::any_of(calls.begin(), calls.end(),
                       [&](const Call& c) { return !c.dead && c.key == key && c.method == method; });
}

void DelayedCallSystem::OnPhase(FramePhase phase, World& world) {
    if (phase != FramePhase::DelayedCalls || calls.empty()) return;
    const double now = world.time().time;
    // Calls scheduled by the calls below wait for a later frame, even with no delay.
    std::vector<size_t> due;
    for (size_t i = 0; i < calls.size(); ++i) {
        if (!calls[i].dead && detail::Reached(now, calls[i].due)) due.push_back(i);
    }
    // Indices were gathered in list order, so a stable sort keeps equal due times in the order
    // they were scheduled.
    std::stable_sort(due.begin(), due.end(), [&](size_t a, size_t b) { return calls[a].due < calls[b].due; });
    inPass = true;
    // An earlier call in this pass may have cancelled a later one, so the dead mark is read again
    // at each turn.
    for (size_t index : due) {
        // A call may schedule more calls and move the list: no references across the call.
        if (calls[index].dead) continue;
        Component* target = calls[index].target.Get();
        if (!target) {
            Kill(calls[index]);
            continue;
        }
        // Copied because the invoked method may grow calls and move the string, and the log lines
        // below still need the name.
        std::string method = calls[index].method;
        // The record is settled before the method runs, so a one-shot call is no longer pending
        // inside its own method and can schedule itself again. A repeating call steps from its old
        // due time, not from now: due 1.0, every 0.5, now 3.0 fires once and leaves 1.5, which is
        // due again next frame.
        if (calls[index].repeating) {
            calls[index].due += calls[index].every;
        } else {
            Kill(calls[index]);
        }
        try {
            InvokeMethod(*target, method);
        } catch (const std::exception& e) {
            Log::Error(Str("Exception in delayed call '", method, "' of ", target->TypeName(), " on '",
                           target->gameObject().name(), "': ", e.what()));
        } catch (...) {
            Log::Error(Str("Exception in delayed call '", method, "' of ", target->TypeName(), " on '",
                           target->gameObject().name(), "'"));
        }
    }
    inPass = false;
    calls.erase(std::remove_if(calls.begin(), calls.end(), [](const Call& c) { return c.dead; }), calls.end());
}

void DelayedCallSystem::OnComponentDestroyed(Component& c) {
    KillWhere(detail::ObjectKey(c), [](const Call&) { return true; });
}

void DelayedCallSystem::OnTeardown(World&) {
    for (auto& c : calls) Kill(c);
    // During a pass the list must keep its size, since OnPhase still indexes it; the dead marks
    // stop the remaining calls and OnPhase erases them.
    if (!inPass) calls.clear();
}

// Component's delayed-call verbs live here, with the system that runs them.
void Component::Invoke(std::string_view method, float delay) {
    world().GetOrAddSystem<DelayedCallSystem>().Schedule(*this, method, delay);
}

void Component::InvokeRepeating(std::string_view method, float firstDelay, float repeatEvery) {
    world().GetOrAddSystem<DelayedCallSystem>().ScheduleRepeating(*this, method, firstDelay, repeatEvery);
}

void Component::CancelInvoke() {
    if (auto* s = world().GetSystem<DelayedCallSystem>()) s->Cancel(*this);
}

void Component::CancelInvoke(std::string_view method) {
    if (auto* s = world().GetSystem<DelayedCallSystem>()) s->Cancel(*this, method);
}

bool Component::IsInvoking() const {
    auto* s = world().GetSystem<DelayedCallSystem>();
    return s && s->IsPending(*this);
}

bool Component::IsInvoking(std::string_view method) const {
    auto* s = world().GetSystem<DelayedCallSystem>();
    return s && s->IsPending(*this, method);
}

}  // namespace engine
