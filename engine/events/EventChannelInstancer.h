#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/EventChannel.h"
#include "engine/reflect/Reflector.h"

namespace engine {

/// A scene component's own run-time copy of an event channel: raising the instancer raises
/// the copy, and those who registered on the base never hear it.
template <class T>
class EventChannelInstancer : public Component {
public:
    using ValueType = T;

    Ref<EventChannel<T>> base;

    void Reflect(Reflector& r) override {
        Component::Reflect(r);
        r.Field("base", base);
    }

    /// The copy, or nullptr before the component is first enabled.
    EventChannel<T>* Channel() const { return copy.get(); }
    void Raise(T value) {
        if (copy) copy->Raise(std::move(value));
    }
    void Raise() {
        if (copy) copy->Raise();
    }

protected:
    void OnEnable() override {
        if (copy) return;
        if (EventChannel<T>* b = base.Get()) {
            copy = b->CopySettings();
        } else {
            copy = std::make_unique<EventChannel<T>>();
            copy->SetName(name());
        }
    }

private:
    std::unique_ptr<EventChannel<T>> copy;
};

}  // namespace engine
