#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/events/EventChannel.h"
#include "engine/events/EventTypes.h"
#include "engine/reflect/Reflector.h"

namespace engine {

/// A shared list of values that announces each item added or removed.
template <class T>
class SharedValueList : public Asset {
public:
    using ValueType = T;

    std::vector<T> list;
    Ref<EventChannel<T>> added;
    Ref<EventChannel<T>> removed;

    void Reflect(Reflector& r) override {
        Asset::Reflect(r);
        r.Field("list", list);
        r.Field("added", added);
        r.Field("removed", removed);
    }

    void Add(const T& item) {
        list.push_back(item);
        if (auto* c = added.Get()) c->Raise(item);
    }

    /// Removes the first equal item, then announces the item whether or not it was listed.
    /// Returns whether one was removed.
    bool Remove(const T& item) {
        auto it = std::find_if(list.begin(), list.end(), [&](const T& v) { return ValuesEqual(v, item); });
        const bool found = it != list.end();
        T announced = item;
        if (found) list.erase(it);
        if (auto* c = removed.Get()) c->Raise(std::move(announced));
        return found;
    }

    bool Contains(const T& item) const {
        return std::any_of(list.begin(), list.end(), [&](const T& v) { return ValuesEqual(v, item); });
    }
    size_t Count() const { return list.size(); }
};

}  // namespace engine
