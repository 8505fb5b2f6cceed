/*
 * Turns stored actions, each a target, a method signature and parameters, into one callable.
 * OnAfterDeserialize finds each signature among the target's registered methods, converts the
 * stored argument and collects the calls, which Invoke runs in order. The result is a snapshot:
 * later edits to the actions have no effect until OnAfterDeserialize runs again, as it does when
 * Reflect is given a writing reflector.
 */
#include "framework/animation/QV_BoundEvent.h"

#include <type_traits>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace Quorvel::Utility {
namespace {

// These words are part of the signatures that stored actions are matched against, so changing one
// unbinds the actions that use it.
const char* KindText(engine::MethodArgKind kind) {
    switch (kind) {
        case engine::MethodArgKind::None:
            return "";
        case engine::MethodArgKind::Bool:
            return "bool";
        case engine::MethodArgKind::Int:
            return "int";
        case engine::MethodArgKind::Float:
            return "float";
        case engine::MethodArgKind::String:
            return "string";
        case engine::MethodArgKind::Object:
            return "Object";
    }
    return "";
}

/// The named methods take one argument of a plain kind; vectors and colours have no such form.
engine::MethodArg ToMethodArg(const QV_BoundEventParameter::Value& value) {
    return std::visit(
        [](const auto& v) -> engine::MethodArg {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, int> || std::is_same_v<V, float> || std::is_same_v<V, std::string> ||
                          std::is_same_v<V, bool> || std::is_same_v<V, engine::Ref<engine::Object>>) {
                return v;
            } else {
                return std::monostate{};
            }
        },
        value);
}

}  // namespace

// The type decides which stored field counts; the others are ignored. Single numbers, enums
// included, sit in the x component of the vector fields.
QV_BoundEventParameter::Value QV_BoundEventParameter::GetValue() const {
    switch (type) {
        case Type::Int:
        case Type::Enum:
            return intValues.x;
        case Type::Float:
            return floatValues.x;
        case Type::String:
            return stringValue;
        case Type::Bool:
            return boolValue;
        case Type::Vector2:
            return Vector2Value();
        case Type::Vector3:
            return Vector3Value();
        case Type::Vector4:
            return Vector4Value();
        case Type::Color:
            return ColorValue();
        case Type::ObjectReference:
            return objectReferenceValue;
        case Type::Vector2Int:
            return Vector2IntValue();
        case Type::Vector3Int:
            return Vector3IntValue();
    }
    // Reached only when type holds a number that matches no enumerator.
    return std::monostate{};
}

void QV_BoundEventParameter::Reflect(engine::Reflector& r) {
    r.Field("type", type);
    r.Field("floatValues", floatValues);
    r.Field("intValues", intValues);
    r.Field("stringValue", stringValue);
    r.Field("boolValue", boolValue);
    r.Field("objectReferenceValue", objectReferenceValue);
}

void QV_BoundEventAction::Reflect(engine::Reflector& r) {
    r.Field("o", o);
    r.Field("method", method);
    r.Field("parameters", parameters);
}

// A method "Play" with a float argument gives "Play(float)", and one without an argument gives
// "Play()". Methods of the same name thus stay distinct by argument kind.
std::string QV_BoundEvent::SignatureOf(const engine::MethodInfo& method) {
    return method.name + "(" + KindText(method.argKind) + ")";
}

void QV_BoundEvent::OnAfterDeserialize() {
    // Cleared first, so that a rebuild which binds nothing does not leave the old calls in place.
    onEvent = nullptr;
    std::vector<std::function<void()>> calls;
    for (const QV_BoundEventAction& action : actions) {
        engine::Object* target = action.o.Get();
        // An action without a target, or with a signature the target does not have, is skipped
        // silently. Only a wrong number of parameters is logged. The remaining actions are still
        // bound.
        if (!target) continue;
        const engine::MethodInfo* found = nullptr;
        for (const engine::MethodInfo& m : engine::TypeRegistry::Global().MethodsOf(*target)) {
            if (SignatureOf(m) == action.method) {
                found = &m;
                break;
            }
        }
        if (!found) continue;
        const size_t parameterCount = found->argKind == engine::MethodArgKind::None ? 0 : 1;
        if (parameterCount != action.parameters.size()) {
            engine::Log::Warning(engine::Str("[QV] QV_BoundEvent: '", action.method, "' takes ", parameterCount,
                                             " argument(s) but ", action.parameters.size(),
                                             " are stored; the call is not bound"));
            continue;
        }
        engine::MethodArg arg;
        if (parameterCount == 1) arg = ToMethodArg(action.parameters.front().GetValue());
        // The call keeps a reference and the method's name instead of the raw pointers found
        // above. The target is fetched again at each invocation, and the call is skipped if it is
        // gone by then. The argument is fixed at binding time.
        calls.push_back([target = engine::Ref<engine::Object>(target), name = found->name, arg] {
            if (auto* t = target.Get()) engine::InvokeMethod(*t, name, arg);
        });
    }
    // With nothing bound, onEvent stays empty and Invoke does nothing.
    if (calls.empty()) return;
    onEvent = [calls = std::move(calls)] {
        for (const auto& call : calls) call();
    };
}

void QV_BoundEvent::Invoke() const {
    if (onEvent) onEvent();
}

void QV_BoundEvent::Reflect(engine::Reflector& r) {
    r.Field("actions", actions);
    // Binding has to follow the field above, since it reads the actions just filled in.
    if (r.IsWriting()) OnAfterDeserialize();
}

}  // namespace Quorvel::Utility
