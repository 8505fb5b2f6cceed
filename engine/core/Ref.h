#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

/// A weak, generation-checked handle to an Object. Reads empty once its target is
/// destroyed. Resolve at the point of use: `if (auto* tank = tankRef.Get()) ...`.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            const Object* o = target;
            index = o->HandleIndex();
            generation = o->HandleGeneration();
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : index(other.RawIndex()), generation(other.RawGeneration()) {}

    /// The target, or nullptr once it is destroyed. Do not keep the pointer past the call.
    T* Get() const {
        if (generation == 0) return nullptr;
        return static_cast<T*>(detail::HandleTable::Resolve(index, generation));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsSet() const { return generation != 0; }
    void Reset() { index = generation = 0; }

    uint32_t RawIndex() const { return index; }
    uint32_t RawGeneration() const { return generation; }
    static Ref FromRaw(uint32_t index, uint32_t generation) {
        Ref r;
        r.index = index;
        r.generation = generation;
        return r;
    }

    template <class U>
    bool operator==(const Ref<U>& o) const {
        return index == o.RawIndex() && generation == o.RawGeneration();
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    uint32_t index = 0;
    uint32_t generation = 0;
};

/// A checked downcast: empty when the target is gone or is not a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& r) {
    T* p = r.Get();
    if (!p) return {};
    return Ref<U>(dynamic_cast<U*>(static_cast<Object*>(p)));
}

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& r) const noexcept {
        return std::hash<uint64_t>()((uint64_t(r.RawIndex()) << 32) | r.RawGeneration());
    }
};
