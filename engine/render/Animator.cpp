/*
 * Runs a state machine per Animator over a controller asset. Parameter values are all kept as
 * floats in one array that matches the controller's parameter list index by index; Rebind fills it
 * and enters the default state. The named setters and getters turn a name into an index with
 * Lookup, then go through Write or Value. AdvanceFrame, registered with the render system in
 * Awake, chooses the delta time for Advance, which moves the state's time on and applies the first
 * transition that CanTake accepts through Take.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/Time.h"

namespace engine {

void AnimatorParameter::Reflect(Reflector& r) {
    r.Field("name", name);
    r.Field("type", type);
    r.Field("defaultValue", defaultValue);
}

void AnimatorState::Reflect(Reflector& r) {
    r.Field("name", name);
    r.Field("duration", duration);
    r.Field("loop", loop);
    r.Field("speed", speed);
}

void AnimatorCondition::Reflect(Reflector& r) {
    r.Field("mode", mode);
    r.Field("parameter", parameter);
    r.Field("threshold", threshold);
}

void AnimatorTransition::Reflect(Reflector& r) {
    r.Field("from", from);
    r.Field("to", to);
    r.Field("hasExitTime", hasExitTime);
    r.Field("exitTime", exitTime);
    r.Field("conditions", conditions);
}

// When names repeat, the first match wins.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Gives -1 only when there are no states. An empty or unknown defaultState falls back to state 0,
// which lets Advance rely on a valid index after Rebind.
int AnimatorController::DefaultStateIndex() const {
    if (states.empty()) return -1;
    int i = defaultState.empty() ? 0 : FindState(defaultState);
    return i < 0 ? 0 : i;
}

void AnimatorController::Reflect(Reflector& r) {
    r.Field("parameters", parameters);
    r.Field("states", states);
    r.Field("transitions", transitions);
    r.Field("defaultState", defaultState);
}

namespace {
// Summing frame times in floats lands a hair short of exact durations.
constexpr float TimeEpsilon = 1e-4f;

const char* KindName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}
}  // namespace

void Animator::Awake() { RenderSystem::Of(world()).AddAdvancing(*this, &Animator::AdvanceFrame); }

void Animator::SetController(Ref<AnimatorController> value) {
    controller = value;
    Rebind();
}

// Clearing comes first, so an animator without a controller ends up with no values and state -1,
// which the state getters report as an empty name and time 0.
void Animator::Rebind() {
    values.clear();
    currentState = -1;
    timeInState = 0.0f;
    const AnimatorController* c = Controller();
    if (!c) return;
    for (const AnimatorParameter& p : c->parameters) {
        // A trigger starts unset, whatever default was authored for it.
        values.push_back(p.type == AnimatorParameterType::Trigger ? 0.0f : p.defaultValue);
    }
    currentState = c->DefaultStateIndex();
}

int Animator::Lookup(std::string_view name, std::initializer_list<AnimatorParameterType> kinds,
                     const char* verb) const {
    const AnimatorController* c = Controller();
    if (!c) {
        Log::Warning(Str("Animator on '", gameObject().name(), "' has no controller; ", verb, " '", name, "' ignored"));
        return -1;
    }
    int i = c->FindParameter(name);
    if (i < 0) {
        Log::Warning(Str("Animator on '", gameObject().name(), "': parameter '", name, "' does not exist"));
        return -1;
    }
    AnimatorParameterType type = c->parameters[static_cast<size_t>(i)].type;
    if (std::find(kinds.begin(), kinds.end(), type) == kinds.end()) {
        Log::Warning(Str("Animator on '", gameObject().name(), "': parameter '", name, "' is a ", KindName(type), "; ",
                         verb, " does not apply"));
        return -1;
    }
    // Values are made on enable; until then (or after the controller changed) reads give
    // the starting values and writes bind first.
    return i;
}

bool Animator::HasParameter(std::string_view name) const {
    const AnimatorController* c = Controller();
    return c && c->FindParameter(name) >= 0;
}

bool Animator::IsBound() const {
    const AnimatorController* c = Controller();
    // Matching counts keep every parameter index in range. Another controller with the same number
    // of parameters passes too, so SetController rebinds outright instead of asking here.
    return c && values.size() == c->parameters.size();
}

// The index must come from a successful Lookup, which also proves that a controller is present.
// Unlike Write, this does not check for -1.
float Animator::Value(int index) const {
    if (IsBound()) return values[static_cast<size_t>(index)];
    const AnimatorParameter& p = Controller()->parameters[static_cast<size_t>(index)];
    return p.type == AnimatorParameterType::Trigger ? 0.0f : p.defaultValue;
}

void Animator::Write(int index, float value) {
    if (index < 0) return;
    // Has to come before the store, since Rebind refills the array with starting values. It also
    // puts the animator back in the default state.
    if (!IsBound()) Rebind();
    values[static_cast<size_t>(index)] = value;
}

void Animator::SetBool(std::string_view name, bool value) {
    Write(Lookup(name, {AnimatorParameterType::Bool}, "SetBool"), value ? 1.0f : 0.0f);
}

bool Animator::GetBool(std::string_view name) const {
    // A trigger can be read as a bool to see whether it is still pending, while SetBool accepts
    // only Bool parameters.
    int i = Lookup(name, {AnimatorParameterType::Bool, AnimatorParameterType::Trigger}, "GetBool");
    return i >= 0 && Value(i) != 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    // Stored as a float, which holds whole numbers exactly up to 16,777,216 in size.
    Write(Lookup(name, {AnimatorParameterType::Int}, "SetInteger"), static_cast<float>(value));
}

int Animator::GetInteger(std::string_view name) const {
    int i = Lookup(name, {AnimatorParameterType::Int}, "GetInteger");
    return i >= 0 ? static_cast<int>(Value(i)) : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    Write(Lookup(name, {AnimatorParameterType::Float}, "SetFloat"), value);
}

float Animator::GetFloat(std::string_view name) const {
    int i = Lookup(name, {AnimatorParameterType::Float}, "GetFloat");
    return i >= 0 ? Value(i) : 0.0f;
}

void Animator::SetTrigger(std::string_view name) {
    Write(Lookup(name, {AnimatorParameterType::Trigger}, "SetTrigger"), 1.0f);
}

void Animator::ResetTrigger(std::string_view name) {
    Write(Lookup(name, {AnimatorParameterType::Trigger}, "ResetTrigger"), 0.0f);
}

void Animator::Play(std::string_view state, float normalized) {
    const AnimatorController* c = Controller();
    int i = c ? c->FindState(state) : -1;
    if (i < 0) {
        Log::Warning(Str("Animator on '", gameObject().name(), "': state '", state, "' does not exist"));
        return;
    }
    // Rebind resets the state and its time, so it must run before the two assignments below.
    if (!IsBound()) Rebind();
    currentState = i;
    // Only the lower end is clamped. A normalized value of 1.5 on a 2-second state starts at 3
    // seconds, which a looping state reports as one and a half plays.
    timeInState = std::max(0.0f, normalized) * c->states[static_cast<size_t>(i)].duration;
}

const std::string& Animator::currentStateName() const {
    // Static, so that a reference can be returned even when there is no current state.
    static const std::string none;
    const AnimatorController* c = Controller();
    if (!c || currentState < 0 || currentState >= static_cast<int>(c->states.size())) return none;
    return c->states[static_cast<size_t>(currentState)].name;
}

float Animator::normalizedTime() const {
    const AnimatorController* c = Controller();
    if (!c || currentState < 0 || currentState >= static_cast<int>(c->states.size())) return 0.0f;
    const AnimatorState& s = c->states[static_cast<size_t>(currentState)];
    // A state without length counts as fully played, which also avoids dividing by zero.
    if (s.duration <= 0.0f) return 1.0f;
    float n = timeInState / s.duration;
    // At 2.5 seconds in a 1-second state, a loop gives 2.5 and a single play gives 1. Only the
    // result is capped; timeInState keeps growing.
    return s.loop ? n : std::min(n, 1.0f);
}

// Needs a controller and bound values. Advance makes sure of both before any condition is tested.
bool Animator::Holds(const AnimatorCondition& cond) const {
    const AnimatorController* c = Controller();
    int i = c->FindParameter(cond.parameter);
    // A transition on a parameter that does not exist never fires; the controller is at fault.
    if (i < 0) return false;
    float v = values[static_cast<size_t>(i)];
    switch (cond.mode) {
        case AnimatorConditionMode::If:
            return v != 0.0f;
        case AnimatorConditionMode::IfNot:
            return v == 0.0f;
        case AnimatorConditionMode::Greater:
            return v > cond.threshold;
        case AnimatorConditionMode::Less:
            return v < cond.threshold;
        case AnimatorConditionMode::Equals:
            return v == cond.threshold;
        case AnimatorConditionMode::NotEqual:
            return v != cond.threshold;
    }
    return false;
}

bool Animator::CanTake(const AnimatorTransition& t, const AnimatorState& current) const {
    // Without conditions the exit time applies even when hasExitTime is off. Otherwise all_of,
    // which is true for an empty list, would let the transition fire on the first frame.
    bool byTime = t.hasExitTime || t.conditions.empty();
    if (byTime) {
        // Time is not wrapped in a loop, so an exit time of 2.5 on a 1-second loop waits for two
        // and a half plays. Once the point is passed, the time test keeps passing on later frames
        // until some transition is taken.
        float needed = current.duration * t.exitTime;
        if (timeInState + TimeEpsilon < needed) return false;
    }
    return std::all_of(t.conditions.begin(), t.conditions.end(),
                       [this](const AnimatorCondition& c) { return Holds(c); });
}

void Animator::Take(const AnimatorTransition& t, int target, float carry) {
    const AnimatorController* c = Controller();
    // Clears only the triggers this transition tests; others stay set for a later one.
    for (const AnimatorCondition& cond : t.conditions) {
        int i = c->FindParameter(cond.parameter);
        if (i >= 0 && c->parameters[static_cast<size_t>(i)].type == AnimatorParameterType::Trigger) {
            values[static_cast<size_t>(i)] = 0.0f;
        }
    }
    currentState = target;
    // The epsilon in CanTake can let a transition go slightly early, which makes carry negative;
    // the new state then starts at 0.
    timeInState = std::max(0.0f, carry);
}

void Animator::AdvanceFrame(Component& c, const Time& t) {
    // The cast holds because Awake registers this callback together with an Animator.
    auto& a = static_cast<Animator&>(c);
    a.Advance(a.updateMode == AnimatorUpdateMode::UnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void Animator::Advance(float dt) {
    const AnimatorController* c = Controller();
    if (!c || c->states.empty()) return;
    // Also catches a controller that changed since the last frame. As the state list is not empty
    // here, Rebind leaves a valid state index.
    if (!IsBound() || currentState < 0 || currentState >= static_cast<int>(c->states.size())) Rebind();
    const AnimatorState& current = c->states[static_cast<size_t>(currentState)];
    // The two speeds multiply: a step of 0.1 seconds at animator speed 2 and state speed 0.5 adds
    // 0.1.
    timeInState += dt * speed * current.speed;
    // Puts each transition in exactly one pass. An empty or AnyState source belongs to the first,
    // even if a state carries that name.
    auto leaves = [&](const AnimatorTransition& t, bool any) {
        bool fromAny = t.from.empty() || t.from == AnimatorTransition::AnyState;
        return any ? fromAny : (!fromAny && t.from == current.name);
    };
    // Transitions from any state are looked at first, then the current state's, in authored order.
    for (bool any : {true, false}) {
        for (const AnimatorTransition& t : c->transitions) {
            if (!leaves(t, any)) continue;
            int target = c->FindState(t.to);
            // Without the target check, an any-state transition whose condition stays true would
            // restart its own target every frame. A transition that names its state as both source
            // and target may still restart it.
            if (target < 0 || (any && target == currentState)) continue;
            if (!CanTake(t, current)) continue;
            bool byTime = t.hasExitTime || t.conditions.empty();
            // Time past the exit point is carried over so that chained states keep pace: leaving a
            // 1-second state at 1.05 seconds with exit time 1 enters the next at 0.05. A
            // transition on conditions alone starts at 0.
            Take(t, target, byTime ? timeInState - current.duration * t.exitTime : 0.0f);
            // Going on would test further transitions against `current`, which still refers to the
            // state just left.
            return;
        }
    }
}

// Only the settings are visited; parameter values, state and time are runtime data that Rebind
// makes afresh.
void Animator::Reflect(Reflector& r) {
    r.Field("controller", controller);
    r.Field("speed", speed);
    r.Field("updateMode", updateMode);
}

}  // namespace engine
