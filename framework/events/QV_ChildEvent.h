#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/events/EventChannel.h"
#include "engine/events/EventTypes.h"
#include "engine/reflect/Reflector.h"

namespace Quorvel::Utility::Events {

/// An event channel that passes every value raised on it on to its main channel. The relay
/// is a typed handler of the child itself, registered when the asset is enabled; disabling
/// the channel drops it with the other typed handlers, so it is never doubled.
template <class T, class ChannelKind>
class QV_ChildEvent : public ChannelKind {
public:
    engine::Ref<ChannelKind> mainEvent;

    void Reflect(engine::Reflector& r) override {
        ChannelKind::Reflect(r);
        r.Field("mainEvent", mainEvent);
    }

    void OnEnable() override {
        ChannelKind::OnEnable();
        if (!mainEvent.Get()) return;
        engine::Ref<ChannelKind> target = mainEvent;
        this->Register(engine::Ref<engine::Object>(this), [target](const T& value) {
            if (auto* main = target.Get()) main->Raise(value);
        });
    }
};

template <class T>
using QV_ChildEventOf = QV_ChildEvent<T, engine::EventChannel<T>>;

class QV_BoolChildEvent : public QV_ChildEventOf<bool> {};
class QV_FloatChildEvent : public QV_ChildEventOf<float> {};
class QV_SceneObjectChildEvent : public QV_ChildEventOf<engine::Ref<engine::GameObject>> {};
class QV_IntChildEvent : public QV_ChildEventOf<int> {};
class QV_StringChildEvent : public QV_ChildEventOf<std::string> {};
class QV_Vector2ChildEvent : public QV_ChildEventOf<engine::Vector2> {};
class QV_Vector3ChildEvent : public QV_ChildEventOf<engine::Vector3> {};
class QV_VoidChildEvent : public QV_ChildEventOf<engine::Void> {};

}  // namespace Quorvel::Utility::Events
