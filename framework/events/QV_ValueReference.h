/*
 * Gives a component one way to read and write a value that may be stored inline or held by a
 * shared constant, a variable or an instancer. Both accessors look at the mode on each call and go
 * straight to that source, so nothing is cached and a changed mode applies at the next call. Reads
 * return a copy; writes reach the inline value, the variable or the instancer, while a constant
 * only logs a warning. The classes at the end fix the template for each value kind.
 */
#pragma once

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/events/SharedConstant.h"
#include "engine/events/SharedVariable.h"
#include "engine/events/VariableInstancer.h"
#include "engine/reflect/Reflector.h"
#include "framework/events/EventReferenceTypes.h"

namespace Quorvel::Utility::Events {

/// A record embedded in components that reads and writes the value source its mode picks.
/// Every unset source is harmless: it reads as the default of T and ignores writes.
template <class T, class ConstantKind, class VariableKind, class InstancerKind>
class QV_ValueReference {
public:
    ValueReferenceMode mode = ValueReferenceMode::Value;
    // The braces matter for bool, int and float, which would otherwise start indeterminate in a
    // default-made record.
    T value{};
    engine::Ref<ConstantKind> constant;
    engine::Ref<VariableKind> variable;
    engine::Ref<InstancerKind> variableInstancer;

    QV_ValueReference() = default;
    // The mode stays at its inline default, so the given value is what the first read returns.
    explicit QV_ValueReference(T initialValue) : value(std::move(initialValue)) {}

    // Each source is passed on whatever the mode, so the inline value and unselected references
    // are kept along with the chosen one.
    void Reflect(engine::Reflector& r) {
        r.Field("mode", mode);
        engine::ReflectValue(r, "value", value);
        r.Field("constant", constant);
        r.Field("variable", variable);
        r.Field("variableInstancer", variableInstancer);
    }

    ValueReferenceMode Mode() const { return mode; }

    // The inline value is no fallback for an unset source: with mode Variable, an inline 5 and no
    // variable assigned, an int reference reads 0.
    T Value() const {
        switch (mode) {
            case ValueReferenceMode::Constant: {
                auto* c = constant.Get();
                return c ? c->Value() : T{};
            }
            case ValueReferenceMode::Variable: {
                auto* v = variable.Get();
                return v ? v->Value() : T{};
            }
            case ValueReferenceMode::Instancer: {
                auto* i = variableInstancer.Get();
                return i ? i->Value() : T{};
            }
            // Takes the inline mode and unknown numbers alike, so a stored mode of 7 reads the
            // inline value; the write below has the same default, which keeps the two in
            // agreement.
            default:
                return value;
        }
    }

    void Value(const T& newValue) {
        switch (mode) {
            case ValueReferenceMode::Instancer:
                if (auto* i = variableInstancer.Get()) i->SetValue(newValue);
                return;
            case ValueReferenceMode::Variable:
                if (auto* v = variable.Get()) v->SetValue(newValue);
                return;
            case ValueReferenceMode::Constant: {
                // The constant is fetched only to name it in the warning; when unset, the name
                // part is an empty string and the warning is still logged.
                auto* c = constant.Get();
                engine::Log::Warning(engine::Str("[QV] The value of a shared constant cannot be modified",
                                                 c ? " ('" + c->name() + "')" : std::string(),
                                                 "; the write is ignored"));
                return;
            }
            default:
                value = newValue;
                return;
        }
    }
};

/// The value reference of one kind, over that kind's constant, variable and instancer.
template <class T>
using QV_ValueReferenceOf =
    QV_ValueReference<T, engine::SharedConstant<T>, engine::SharedVariable<T>, engine::VariableInstancer<T>>;

// Constructors taking a value are not inherited by themselves; the using line in each of these
// classes is what allows, for instance, an int reference to be built from 5.
class QV_BoolValueReference : public QV_ValueReferenceOf<bool> {
public:
    using QV_ValueReferenceOf<bool>::QV_ValueReference;
};
class QV_FloatValueReference : public QV_ValueReferenceOf<float> {
public:
    using QV_ValueReferenceOf<float>::QV_ValueReference;
};
class QV_SceneObjectValueReference : public QV_ValueReferenceOf<engine::Ref<engine::GameObject>> {
public:
    using QV_ValueReferenceOf<engine::Ref<engine::GameObject>>::QV_ValueReference;
};
class QV_IntValueReference : public QV_ValueReferenceOf<int> {
public:
    using QV_ValueReferenceOf<int>::QV_ValueReference;
};
class QV_StringValueReference : public QV_ValueReferenceOf<std::string> {
public:
    using QV_ValueReferenceOf<std::string>::QV_ValueReference;
};
class QV_Vector2ValueReference : public QV_ValueReferenceOf<engine::Vector2> {
public:
    using QV_ValueReferenceOf<engine::Vector2>::QV_ValueReference;
};
class QV_Vector3ValueReference : public QV_ValueReferenceOf<engine::Vector3> {
public:
    using QV_ValueReferenceOf<engine::Vector3>::QV_ValueReference;
};

}  // namespace Quorvel::Utility::Events
