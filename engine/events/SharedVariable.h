#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/events/EventChannel.h"
#include "engine/events/EventTypes.h"
#include "engine/reflect/Reflector.h"

namespace engine {

/// A shared value asset. It starts every run from its authored initial value and announces
/// each change on its optional change channels.
template <class T>
class SharedVariable : public Asset {
public:
    using ValueType = T;
    using Transformer = std::function<T(const T&)>;

    T initialValue{};
    Ref<EventChannel<T>> changed;
    Ref<EventChannel<ValuePair<T>>> changedWithHistory;
    bool raiseChangeWhenEnabled = false;
    bool raiseHistoryWhenEnabled = false;
    /// Applied in order to every new value before it is compared and stored.
    std::vector<Transformer> transformers;

    void Reflect(Reflector& r) override {
        Asset::Reflect(r);
        ReflectValue(r, "initialValue", initialValue);
        r.Field("changed", changed);
        r.Field("changedWithHistory", changedWithHistory);
        r.Field("raiseChangeWhenEnabled", raiseChangeWhenEnabled);
        r.Field("raiseHistoryWhenEnabled", raiseHistoryWhenEnabled);
    }

    const T& Value() const { return current; }
    /// The value before the last change.
    const T& OldValue() const { return previous; }

    /// Returns whether the value changed. A forced write raises the change channels even
    /// when the value is equal, yet still reports false.
    bool SetValue(const T& newValue, bool force = false) {
        T result = newValue;
        for (const Transformer& transform : transformers) {
            if (transform) result = transform(result);
        }
        const bool isChange = !ValuesEqual(result, current);
        if (isChange) {
            previous = std::move(current);
            current = std::move(result);
        }
        if (isChange || force) RaiseChange();
        return isChange;
    }

    /// The change channel, or nullptr when the variable has none.
    EventChannel<T>* Changed() const { return changed.Get(); }

    /// The change channel for the value's channel kind, the change-with-history channel for
    /// the pair's; any other kind is not supported and logs an error.
    template <class E>
    E* GetEvent() const {
        if constexpr (std::is_same_v<E, EventChannel<T>>) {
            return changed.Get();
        } else if constexpr (std::is_same_v<E, EventChannel<ValuePair<T>>>) {
            return changedWithHistory.Get();
        } else {
            Log::Error(Str("Shared variable '", name(), "' has no event of kind ", DemangledName(typeid(E).name()),
                           ": not supported"));
            return nullptr;
        }
    }

    void OnEnable() override {
        current = initialValue;
        previous = initialValue;
        if (raiseChangeWhenEnabled) EnsureChannel(changed, ownChanged, " (changed)").Raise(current);
        if (raiseHistoryWhenEnabled) {
            EnsureChannel(changedWithHistory, ownHistory, " (changed with history)").Raise({current, previous});
        }
    }

    /// A copy in this variable's present state, with change channels of its own in place of
    /// this one's, so that its changes reach only those who listen to the copy.
    std::unique_ptr<SharedVariable<T>> Copy() const {
        auto copy = std::make_unique<SharedVariable<T>>();
        copy->SetName(name());
        copy->initialValue = initialValue;
        copy->current = current;
        copy->previous = previous;
        copy->raiseChangeWhenEnabled = raiseChangeWhenEnabled;
        copy->raiseHistoryWhenEnabled = raiseHistoryWhenEnabled;
        copy->transformers = transformers;
        if (auto* c = changed.Get()) {
            copy->ownChanged = c->CopySettings();
            copy->changed = copy->ownChanged.get();
        }
        if (auto* h = changedWithHistory.Get()) {
            copy->ownHistory = h->CopySettings();
            copy->changedWithHistory = copy->ownHistory.get();
        }
        return copy;
    }

private:
    void RaiseChange() {
        if (auto* c = changed.Get()) c->Raise(current);
        if (auto* h = changedWithHistory.Get()) h->Raise({current, previous});
    }

    template <class C>
    C& EnsureChannel(Ref<C>& channel, std::unique_ptr<C>& own, const char* suffix) {
        if (C* existing = channel.Get()) return *existing;
        own = std::make_unique<C>();
        own->SetName(name() + suffix);
        channel = own.get();
        return *own;
    }

    T current{};
    T previous{};
    std::unique_ptr<EventChannel<T>> ownChanged;
    std::unique_ptr<EventChannel<ValuePair<T>>> ownHistory;
};

}  // namespace engine
