/*
 * Runs authored bindings first and code listeners second, passing the invoked value to listeners
 * and to bindings without a constant of their own. Both loops work on copies, so callbacks may
 * change the list; a listener removed during the run is still called from the copy unless its
 * owner has died.
 */
#include "engine/reflect/ActionList.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void ActionList::AddListener(std::function<void(const MethodArg&)> listener, Ref<Object> owner) {
    if (!listener) return;
    // The flag remembers that an owner was given, so a listener without one is not taken for one
    // whose owner died.
    listeners.push_back({std::move(listener), owner, owner.IsSet()});
}

void ActionList::AddListener(std::function<void()> listener, Ref<Object> owner) {
    // Checked before wrapping, because the lambda around an empty function would itself count as
    // callable.
    if (!listener) return;
    AddListener([l = std::move(listener)](const MethodArg&) { l(); }, owner);
}

namespace {
bool InvokeOnGameObject(GameObject& go, const ActionBinding& b, const MethodArg& arg) {
    if (b.method == "SetActive") {
        if (auto* v = std::get_if<bool>(&arg)) {
            go.SetActive(*v);
            return true;
        }
        Log::Warning(Str("SetActive on '", go.name(), "' needs a bool argument"));
        // Reports the call as handled even with a wrong argument, so Invoke does not go on to send
        // SetActive as a message.
        return true;
    }
    return false;
}
}  // namespace

void ActionList::Invoke(const MethodArg& value) const {
    // Copy: a bound method may change this list (remove listeners, rebind) while it runs.
    std::vector<ActionBinding> boundNow = bindings;
    for (const ActionBinding& b : boundNow) {
        Object* target = b.target.Get();
        if (!target) continue;
        const MethodArg& arg = b.hasArgument ? b.argument : value;
        if (auto* go = dynamic_cast<GameObject*>(target)) {
            if (InvokeOnGameObject(*go, b, arg)) continue;
            go->SendMessage(b.method);
            continue;
        }
        InvokeMethod(*target, b.method, arg);
    }
    auto snapshot = listeners;
    for (const Listener& l : snapshot) {
        if (l.owned && !l.owner.Get()) continue;
        l.call(value);
    }
    // Prunes the live list, not the copy, so listeners added during the calls are kept.
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                   [](const Listener& l) { return l.owned && !l.owner.Get(); }),
                    listeners.end());
}

}  // namespace engine
