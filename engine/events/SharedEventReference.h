#pragma once

#include "engine/core/Ref.h"
#include "engine/events/EventChannel.h"
#include "engine/events/EventChannelInstancer.h"
#include "engine/events/EventTypes.h"
#include "engine/events/SharedVariable.h"
#include "engine/events/VariableInstancer.h"
#include "engine/reflect/Reflector.h"

namespace engine {

/// A record that picks an event channel by usage number: 0 a channel, 1 a channel
/// instancer's copy, 2 a shared variable's change channel, 3 a variable instancer's change
/// channel. The kind without value has only the first two.
template <class T>
class SharedEventReference {
public:
    using ValueType = T;

    static constexpr int UsageEvent = 0;
    static constexpr int UsageEventInstancer = 1;
    static constexpr int UsageVariable = 2;
    static constexpr int UsageVariableInstancer = 3;

    int usage = UsageEvent;
    Ref<EventChannel<T>> event;
    Ref<EventChannelInstancer<T>> eventInstancer;
    Ref<SharedVariable<T>> variable;
    Ref<VariableInstancer<T>> variableInstancer;

    void Reflect(Reflector& r) {
        r.Field("usage", usage);
        r.Field("event", event);
        r.Field("eventInstancer", eventInstancer);
        if constexpr (!IsVoidKind<T>) {
            r.Field("variable", variable);
            r.Field("variableInstancer", variableInstancer);
        }
    }

    /// The selected channel, or nullptr when that source is unset.
    EventChannel<T>* GetEvent() const {
        switch (usage) {
            case UsageEvent:
                return event.Get();
            case UsageEventInstancer: {
                auto* i = eventInstancer.Get();
                return i ? i->Channel() : nullptr;
            }
            default:
                break;
        }
        if constexpr (!IsVoidKind<T>) {
            if (usage == UsageVariable) {
                auto* v = variable.Get();
                return v ? v->Changed() : nullptr;
            }
            if (usage == UsageVariableInstancer) {
                auto* i = variableInstancer.Get();
                return i ? i->Changed() : nullptr;
            }
        }
        return nullptr;
    }
};

}  // namespace engine
