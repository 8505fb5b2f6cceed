/*
 * Lets an embedding object raise or listen to an event without knowing whether it comes from a
 * channel, a child event or an instancer. Registering, unregistering and raising all resolve the
 * source anew through one selection step and then forward to the channel it yields. The record
 * keeps no subscription state, so a handler lives on the channel that was selected when it was
 * registered. The classes at the end fix the template for each value kind.
 */
#pragma once

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/events/EventChannel.h"
#include "engine/events/EventChannelInstancer.h"
#include "engine/events/EventTypes.h"
#include "engine/reflect/Reflector.h"
#include "framework/events/EventReferenceTypes.h"
#include "framework/events/QV_ChildEvent.h"

namespace Quorvel::Utility::Events {

/// A record that forwards registrations and raises to the event source its mode picks.
/// An unset source, or a mode number outside the enumeration, makes every call do nothing.
template <class T, class ChannelKind, class ChildKind, class InstancerKind>
class QV_EventReference {
public:
    // A default-made record selects the plain event, which is still unset, so it does nothing
    // until a source is assigned.
    EventReferenceMode mode = EventReferenceMode::Event;
    engine::Ref<ChannelKind> eventValue;
    engine::Ref<ChildKind> childEventValue;
    engine::Ref<InstancerKind> eventInstancerValue;

    // All three sources are passed on whatever the mode, so switching the mode does not drop the
    // references that are not selected.
    void Reflect(engine::Reflector& r) {
        r.Field("mode", mode);
        r.Field("eventValue", eventValue);
        r.Field("childEventValue", childEventValue);
        r.Field("eventInstancerValue", eventInstancerValue);
    }

    EventReferenceMode Mode() const { return mode; }

    /// The channel the mode selects, or nullptr.
    engine::EventChannel<T>* Selected() const {
        switch (mode) {
            case EventReferenceMode::Event:
                return eventValue.Get();
            // A child event is itself a channel, so it is returned as its base. A raise through it
            // runs the child's own handlers and, if its relay was set up on enabling, reaches the
            // main channel too.
            case EventReferenceMode::ChildEvent:
                return childEventValue.Get();
            case EventReferenceMode::Instancer: {
                auto* i = eventInstancerValue.Get();
                return i ? i->Channel() : nullptr;
            }
        }
        // The switch has no default case, so a mode such as 7 ends here with no source.
        return nullptr;
    }

    /// 0 when nothing is selected.
    template <class F>
    engine::HandlerId Register(engine::Ref<engine::Object> owner, F&& handler) const {
        auto* channel = Selected();
        return channel ? channel->Register(owner, std::forward<F>(handler)) : 0;
    }
    // The id goes to the channel selected now, not to the one that issued it. Unregister before
    // changing the mode or the source, or the handler stays on the earlier channel. With nothing
    // selected the result is false.
    bool Unregister(engine::HandlerId id) const {
        auto* channel = Selected();
        return channel && channel->Unregister(id);
    }
    /// On a valued kind only the channel's handlers without argument run.
    void Raise() const {
        if (auto* channel = Selected()) channel->Raise();
    }
    void Raise(T value) const {
        if (auto* channel = Selected()) channel->Raise(std::move(value));
    }
};

// The channel and instancer follow from T; the child kind is passed separately because each child
// event is a distinct named class.
template <class T, class ChildKind>
using QV_EventReferenceOf = QV_EventReference<T, engine::EventChannel<T>, ChildKind, engine::EventChannelInstancer<T>>;

class QV_BoolEventReference : public QV_EventReferenceOf<bool, QV_BoolChildEvent> {};
class QV_FloatEventReference : public QV_EventReferenceOf<float, QV_FloatChildEvent> {};
class QV_IntEventReference : public QV_EventReferenceOf<int, QV_IntChildEvent> {};
class QV_SceneObjectEventReference
    : public QV_EventReferenceOf<engine::Ref<engine::GameObject>, QV_SceneObjectChildEvent> {};
class QV_StringEventReference : public QV_EventReferenceOf<std::string, QV_StringChildEvent> {};
class QV_Vector2EventReference : public QV_EventReferenceOf<engine::Vector2, QV_Vector2ChildEvent> {};
class QV_Vector3EventReference : public QV_EventReferenceOf<engine::Vector3, QV_Vector3ChildEvent> {};
class QV_VoidEventReference : public QV_EventReferenceOf<engine::Void, QV_VoidChildEvent> {};

}  // namespace Quorvel::Utility::Events
