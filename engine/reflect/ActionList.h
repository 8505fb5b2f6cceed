#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflector.h"

namespace engine {

/// One scene-bound action: a method of a target object, with an optional constant argument.
/// A binding with no constant argument receives the value the list is invoked with.
struct ActionBinding {
    Ref<Object> target;
    std::string method;
    MethodArg argument;
    bool hasArgument = false;
};

/// A scene-bound action list (authored bindings) plus code listeners added at run time.
/// Invoking calls the bindings in order, then the listeners; a binding whose target died is skipped.
class ActionList {
public:
    std::vector<ActionBinding> bindings;

    /// `owner`, when set, ties the listener's life to an object: once it dies, the listener is dropped.
    void AddListener(std::function<void(const MethodArg&)> listener, Ref<Object> owner = {});
    void AddListener(std::function<void()> listener, Ref<Object> owner = {});
    void RemoveAllListeners() { listeners.clear(); }
    size_t listenerCount() const { return listeners.size(); }

    void Invoke() const { Invoke(MethodArg{}); }
    void Invoke(const MethodArg& value) const;
    bool empty() const { return bindings.empty() && listeners.empty(); }

private:
    struct Listener {
        std::function<void(const MethodArg&)> call;
        Ref<Object> owner;
        bool owned = false;
    };
    mutable std::vector<Listener> listeners;
};

}  // namespace engine
