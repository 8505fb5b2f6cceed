#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/reflect/Reflector.h"

namespace Quorvel::Utility {

/// A key-value map that the engine's serialiser stores as two parallel lists, `keys` and
/// `values`. Enumeration follows insertion order, so saving and key searches are
/// deterministic. The lists only carry the map through serialisation; between a load and
/// the next save they are not kept in step with it.
template <class TKey, class TValue>
class QV_Dictionary {
public:
    using Entry = std::pair<TKey, TValue>;

    std::vector<TKey> keys;
    std::vector<TValue> values;

    size_t Count() const { return entries.size(); }
    bool ContainsKey(const TKey& key) const { return Find(key) != entries.end(); }
    /// False, changing nothing, when the key is already present.
    bool Add(const TKey& key, TValue value) {
        if (ContainsKey(key)) return false;
        entries.emplace_back(key, std::move(value));
        return true;
    }
    /// Adds or replaces.
    void Set(const TKey& key, TValue value) {
        if (auto it = Find(key); it != entries.end()) {
            it->second = std::move(value);
        } else {
            entries.emplace_back(key, std::move(value));
        }
    }
    /// The value of the key, inserted as a default value when absent.
    TValue& operator[](const TKey& key) {
        if (auto it = Find(key); it != entries.end()) return it->second;
        return entries.emplace_back(key, TValue{}).second;
    }
    /// nullptr when absent. Do not keep the pointer past a change of the map.
    const TValue* TryGetValue(const TKey& key) const {
        auto it = Find(key);
        return it == entries.end() ? nullptr : &it->second;
    }
    TValue* TryGetValue(const TKey& key) {
        auto it = Find(key);
        return it == entries.end() ? nullptr : &it->second;
    }
    bool Remove(const TKey& key) {
        auto it = Find(key);
        if (it == entries.end()) return false;
        entries.erase(it);
        return true;
    }
    void Clear() { entries.clear(); }

    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }
    auto begin() { return entries.begin(); }
    auto end() { return entries.end(); }

    /// Every key whose value equals `value`, in enumeration order.
    std::vector<TKey> GetAllKeysWithValue(const TValue& value) const {
        std::vector<TKey> out;
        for (const Entry& e : entries) {
            if (e.second == value) out.push_back(e.first);
        }
        return out;
    }

    /// Saving refills both lists from the map; loading refills the map pairwise up to the
    /// shorter list, a later duplicate key overwriting an earlier one.
    void Reflect(engine::Reflector& r) {
        if (!r.IsWriting()) OnBeforeSerialize();
        r.Field("keys", keys);
        r.Field("values", values);
        if (r.IsWriting()) OnAfterDeserialize();
    }

    void OnBeforeSerialize() {
        keys.clear();
        values.clear();
        for (const Entry& e : entries) {
            keys.push_back(e.first);
            values.push_back(e.second);
        }
    }
    void OnAfterDeserialize() {
        entries.clear();
        size_t n = std::min(keys.size(), values.size());
        for (size_t i = 0; i < n; ++i) Set(keys[i], values[i]);
    }

private:
    auto Find(const TKey& key) const {
        return std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.first == key; });
    }
    auto Find(const TKey& key) { return entries.begin() + (std::as_const(*this).Find(key) - entries.cbegin()); }

    std::vector<Entry> entries;
};

}  // namespace Quorvel::Utility
