#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflector.h"

namespace engine {

/// The value of the kind without value: a void channel's typed handlers take one.
struct Void {
    constexpr bool operator==(const Void&) const = default;
};

/// What a change-with-history channel carries.
template <class T>
struct ValuePair {
    T newValue{};
    T oldValue{};
};

/// Identifies one registered handler; ids are never reused, so unregistering an id on the
/// wrong channel does nothing. 0 means nothing was registered.
using HandlerId = uint64_t;

/// The equality that decides whether a shared variable changed. A kind whose values need
/// another rule than operator== specialises this.
template <class T>
struct ValueTraits {
    static bool Equal(const T& a, const T& b) { return a == b; }
};

/// Numbers: minus zero equals plus zero, and not-a-number equals not-a-number.
template <>
struct ValueTraits<float> {
    static bool Equal(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }
};

/// Scene objects by identity; a destroyed object counts as no object.
template <>
struct ValueTraits<Ref<GameObject>> {
    static bool Equal(const Ref<GameObject>& a, const Ref<GameObject>& b) { return a.Get() == b.Get(); }
};

template <class T>
bool ValuesEqual(const T& a, const T& b) {
    return ValueTraits<T>::Equal(a, b);
}

template <class T>
inline constexpr bool IsVoidKind = std::is_same_v<T, Void>;

/// An authored field of a value kind; the kind without value has nothing to author.
template <class T>
void ReflectValue(Reflector& r, std::string_view name, T& v) {
    if constexpr (!IsVoidKind<T>) r.Field(name, v);
}

}  // namespace engine
