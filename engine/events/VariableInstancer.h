#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/SharedVariable.h"
#include "engine/reflect/Reflector.h"

namespace engine {

/// A scene component's own run-time copy of a shared variable: reads, writes and change
/// events go to the copy, never to the base.
template <class T>
class VariableInstancer : public Component {
public:
    using ValueType = T;

    Ref<SharedVariable<T>> base;

    void Reflect(Reflector& r) override {
        Component::Reflect(r);
        r.Field("base", base);
    }

    /// The copy, or nullptr before the component is first enabled.
    SharedVariable<T>* Variable() const { return copy.get(); }
    T Value() const { return copy ? copy->Value() : T{}; }
    /// False when nothing changed, or before the component is first enabled.
    bool SetValue(const T& newValue) { return copy && copy->SetValue(newValue); }
    EventChannel<T>* Changed() const { return copy ? copy->Changed() : nullptr; }

protected:
    void OnEnable() override {
        // Without a base every enable starts from a fresh variable; with one, the first
        // enable copies the base as it is at that moment and the copy is kept from then on.
        if (SharedVariable<T>* b = base.Get()) {
            if (!copy) copy = b->Copy();
        } else {
            copy = std::make_unique<SharedVariable<T>>();
            copy->SetName(name());
        }
    }

private:
    std::unique_ptr<SharedVariable<T>> copy;
};

}  // namespace engine
