#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/reflect/Reflector.h"

namespace engine {

struct Time;

enum class AnimatorParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };
enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 2 };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    /// The starting value: a float, an int, or 0 / 1 for a bool.
    float defaultValue = 0.0f;
    void Reflect(Reflector& r);
};

struct AnimatorState {
    std::string name;
    /// Seconds of one play at speed 1.
    float duration = 1.0f;
    bool loop = false;
    float speed = 1.0f;
    void Reflect(Reflector& r);
};

/// If / IfNot test a bool or trigger; Greater, Less, Equals and NotEqual compare a number.
struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
    void Reflect(Reflector& r);
};

/// Taken when every condition holds and, with an exit time (always, when there are no
/// conditions), once the state has played that share of its duration. `from` empty or
/// "Any State" leaves any state but the target itself.
struct AnimatorTransition {
    static constexpr std::string_view AnyState = "Any State";
    std::string from;
    std::string to;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    std::vector<AnimatorCondition> conditions;
    void Reflect(Reflector& r);
};

/// A state machine shared by animators: parameters, states with durations and transitions.
class AnimatorController : public Asset {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    /// Empty: the first state.
    std::string defaultState;

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    int DefaultStateIndex() const;
    void Reflect(Reflector& r) override;
};

/// Runs a controller: per-animator parameter values and the current state and its time.
/// Transitions are instant; at most one is taken per frame, and a trigger is used up by the
/// transition that tests it. Becoming enabled starts again from the default state with the
/// parameters' starting values. Unknown parameter or state names log a warning.
class Animator : public Component {
public:
    /// Set through SetController once enabled, so the values are made afresh.
    Ref<AnimatorController> controller;
    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    void SetController(Ref<AnimatorController> value);
    bool HasParameter(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    /// Jumps to a state, `normalizedTime` of the way through it.
    void Play(std::string_view state, float normalizedTime = 0.0f);
    /// Back to the default state with the starting values.
    void Rebind();

    /// Empty without a controller.
    const std::string& currentStateName() const;
    bool IsInState(std::string_view name) const { return currentStateName() == name; }
    /// Seconds in the current state (scaled by the speeds).
    float stateTime() const { return timeInState; }
    /// Plays of the current state so far; a state that does not loop stops at 1.
    float normalizedTime() const;

    static void AdvanceFrame(Component& c, const Time& t);
    void Advance(float dt);
    void Reflect(Reflector& r) override;

protected:
    void Awake() override;
    void OnEnable() override { Rebind(); }

private:
    const AnimatorController* Controller() const { return controller.Get(); }
    /// The parameter's index when it exists with one of the kinds, else -1 with a warning.
    int Lookup(std::string_view name, std::initializer_list<AnimatorParameterType> kinds, const char* verb) const;
    /// Values exist for every parameter of the controller in force.
    bool IsBound() const;
    float Value(int index) const;
    /// Binds first when needed; a negative index (a failed lookup) writes nothing.
    void Write(int index, float value);
    bool Holds(const AnimatorCondition& c) const;
    bool CanTake(const AnimatorTransition& t, const AnimatorState& current) const;
    void Take(const AnimatorTransition& t, int target, float carry);

    std::vector<float> values;
    int currentState = -1;
    float timeInState = 0.0f;
};

}  // namespace engine

ENGINE_REFLECT_ENUM(engine::AnimatorParameterType, "AnimatorControllerParameterType", {1, "Float"}, {3, "Int"},
                    {4, "Bool"}, {9, "Trigger"});
ENGINE_REFLECT_ENUM(engine::AnimatorConditionMode, "AnimatorConditionMode", {1, "If"}, {2, "IfNot"}, {3, "Greater"},
                    {4, "Less"}, {6, "Equals"}, {7, "NotEqual"});
ENGINE_REFLECT_ENUM(engine::AnimatorUpdateMode, "AnimatorUpdateMode", {0, "Normal"}, {2, "UnscaledTime"});
