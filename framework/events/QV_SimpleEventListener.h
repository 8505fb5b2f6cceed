#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/events/EventChannel.h"
#include "engine/events/EventChannelInstancer.h"
#include "engine/events/SharedEventReference.h"
#include "engine/reflect/ActionList.h"
#include "engine/reflect/Reflector.h"

namespace Quorvel::Utility::Events {

namespace detail {

/// The argument a scene-bound action list can carry for a raised value. Named methods take
/// no vector argument, so vector values reach bindings without their value.
template <class T>
engine::MethodArg ToMethodArg(const T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                  std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<T, engine::Ref<engine::GameObject>>) {
        return engine::Ref<engine::Object>(value);
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<int>(value);
    } else {
        return std::monostate{};
    }
}

/// What both listener forms share: the action list and the subscriptions made when enabled.
template <class T>
class ListenerRelay : public engine::Component {
public:
    /// Invoked with every value raised on a listened channel.
    engine::ActionList onRaise;

protected:
    void Listen(engine::EventChannel<T>* channel) {
        if (!channel) return;
        engine::Ref<ListenerRelay> self(this);
        subscriptions.push_back(engine::Subscribe(*channel, engine::Ref<engine::Object>(this), [self](const T& value) {
            if (auto* relay = self.Get()) relay->onRaise.Invoke(ToMethodArg(value));
        }));
    }
    void StopListening() { subscriptions.clear(); }

private:
    std::vector<engine::Subscription> subscriptions;
};

}  // namespace detail

/// A component that relays every raise of its channels to its scene-bound actions while it
/// is enabled. Two forms: over channels (T, channel kind) and over the package's event
/// references (T, channel kind, channel-instancer kind, event-reference kind).
template <class T, class... Kinds>
class QV_SimpleEventListener;

template <class T, class ChannelKind>
class QV_SimpleEventListener<T, ChannelKind> : public detail::ListenerRelay<T> {
public:
    std::vector<engine::Ref<ChannelKind>> eventReferences;

    void Reflect(engine::Reflector& r) override {
        engine::Component::Reflect(r);
        r.Field("eventReferences", eventReferences);
        r.Field("onRaise", this->onRaise);
    }

protected:
    void OnEnable() override {
        for (auto& channel : eventReferences) this->Listen(channel.Get());
    }
    void OnDisable() override { this->StopListening(); }
};

template <class T, class ChannelKind, class InstancerKind, class EventReferenceKind>
class QV_SimpleEventListener<T, ChannelKind, InstancerKind, EventReferenceKind> : public detail::ListenerRelay<T> {
public:
    std::vector<EventReferenceKind> eventReferences;

    void Reflect(engine::Reflector& r) override {
        engine::Component::Reflect(r);
        r.Field("eventReferences", eventReferences);
        r.Field("onRaise", this->onRaise);
    }

protected:
    void OnEnable() override {
        for (auto& reference : eventReferences) this->Listen(reference.GetEvent());
    }
    void OnDisable() override { this->StopListening(); }
};

template <class T>
using QV_SimpleListenerOf = QV_SimpleEventListener<T, engine::EventChannel<T>, engine::EventChannelInstancer<T>,
                                                   engine::SharedEventReference<T>>;

class QV_SimpleBoolListener final : public QV_SimpleListenerOf<bool> {};
class QV_SimpleFloatListener final : public QV_SimpleListenerOf<float> {};
class QV_SimpleSceneObjectListener final : public QV_SimpleListenerOf<engine::Ref<engine::GameObject>> {};
class QV_SimpleIntListener final : public QV_SimpleListenerOf<int> {};
class QV_SimpleStringListener final : public QV_SimpleListenerOf<std::string> {};
class QV_SimpleVector2Listener final : public QV_SimpleListenerOf<engine::Vector2> {};
class QV_SimpleVector3Listener final : public QV_SimpleListenerOf<engine::Vector3> {};
class QV_SimpleVoidListener final : public QV_SimpleListenerOf<engine::Void> {};

}  // namespace Quorvel::Utility::Events
