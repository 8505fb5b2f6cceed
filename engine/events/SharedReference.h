#pragma once

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/events/SharedConstant.h"
#include "engine/events/SharedVariable.h"
#include "engine/events/VariableInstancer.h"
#include "engine/reflect/Reflector.h"

namespace engine {

/// A record in a component's fields that reads its value from the source its usage number
/// picks: 0 its own value, 1 a constant, 2 a variable, 3 a variable instancer.
template <class T>
class SharedReference {
public:
    using ValueType = T;

    static constexpr int UsageValue = 0;
    static constexpr int UsageConstant = 1;
    static constexpr int UsageVariable = 2;
    static constexpr int UsageVariableInstancer = 3;

    int usage = UsageValue;
    T value{};
    Ref<SharedConstant<T>> constant;
    Ref<SharedVariable<T>> variable;
    Ref<VariableInstancer<T>> variableInstancer;

    SharedReference() = default;
    explicit SharedReference(T ownValue) : value(std::move(ownValue)) {}

    void Reflect(Reflector& r) {
        r.Field("usage", usage);
        ReflectValue(r, "value", value);
        r.Field("constant", constant);
        r.Field("variable", variable);
        r.Field("variableInstancer", variableInstancer);
    }

    /// An unset source reads as the default of T; any usage number outside 1 to 3 reads the own value.
    T Value() const {
        switch (usage) {
            case UsageConstant: {
                auto* c = constant.Get();
                return c ? c->Value() : T{};
            }
            case UsageVariable: {
                auto* v = variable.Get();
                return v ? v->Value() : T{};
            }
            case UsageVariableInstancer: {
                auto* i = variableInstancer.Get();
                return i ? i->Value() : T{};
            }
            default:
                return value;
        }
    }
    operator T() const { return Value(); }

    /// A constant, or a usage number outside the four, cannot be written: that is an error in
    /// the log and nothing changes. An unset variable or instancer ignores the write.
    void SetValue(const T& newValue) {
        switch (usage) {
            case UsageValue:
                value = newValue;
                return;
            case UsageVariable:
                if (auto* v = variable.Get()) v->SetValue(newValue);
                return;
            case UsageVariableInstancer:
                if (auto* i = variableInstancer.Get()) i->SetValue(newValue);
                return;
            default:
                Log::Error(Str("A shared reference with usage ", usage,
                               " cannot be written: not supported (only its own value, a variable or a "
                               "variable instancer can)"));
                return;
        }
    }
};

}  // namespace engine
