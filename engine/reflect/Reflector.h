#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Component;
class ActionList;

/// Value names of an enum: saved keys and authored data use the names.
struct EnumInfo {
    std::string typeName;
    std::vector<std::pair<int64_t, std::string>> values;

    const std::string* NameOf(int64_t value) const {
        for (auto& [v, n] : values) {
            if (v == value) return &n;
        }
        return nullptr;
    }
    bool ValueOf(std::string_view name, int64_t& out) const {
        for (auto& [v, n] : values) {
            if (n == name) {
                out = v;
                return true;
            }
        }
        return false;
    }
};

/// Specialised for each reflected enum, most easily with ENGINE_REFLECT_ENUM.
template <class E>
struct EnumTraits;

template <class E>
const EnumInfo& EnumInfoOf() {
    return EnumTraits<E>::Info();
}

/// The name of an enum value, or its number as text when it has no name.
template <class E>
std::string EnumName(E value) {
    const std::string* n = EnumInfoOf<E>().NameOf(static_cast<int64_t>(value));
    return n ? *n : std::to_string(static_cast<int64_t>(value));
}

template <class E>
bool EnumFromName(std::string_view name, E& out) {
    int64_t v = 0;
    if (!EnumInfoOf<E>().ValueOf(name, v)) return false;
    out = static_cast<E>(v);
    return true;
}

/// The argument kinds a named method can take.
enum class MethodArgKind { None, Bool, Int, Float, String, Object };

using MethodArg = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

struct MethodInfo {
    std::string name;
    MethodArgKind argKind = MethodArgKind::None;
    /// Calls the method on an object of the declaring type; the argument must match argKind.
    std::function<void(Object&, const MethodArg&)> invoke;
};

enum class ReferenceKind { GameObject, Component, Asset };

/// Tells whether an object is of a reference field's declared type.
using ReferenceTypeTest = bool (*)(const Object&);

namespace detail {
template <class T>
struct IsStdVector : std::false_type {};
template <class T, class A>
struct IsStdVector<std::vector<T, A>> : std::true_type {};

template <class T>
concept Record = requires(T& t, Reflector& r) { t.Reflect(r); } && !std::is_base_of_v<Object, T>;

template <class T>
constexpr ReferenceKind ReferenceKindOf() {
    if constexpr (std::is_same_v<T, GameObject>) {
        return ReferenceKind::GameObject;
    } else if constexpr (std::is_base_of_v<Asset, T>) {
        return ReferenceKind::Asset;
    } else {
        return ReferenceKind::Component;
    }
}

template <class T>
bool IsInstanceOf(const Object& o) {
    return dynamic_cast<const T*>(&o) != nullptr;
}

template <class A>
MethodArgKind ArgKindOf() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>) return MethodArgKind::Bool;
    else if constexpr (std::is_same_v<D, int>) return MethodArgKind::Int;
    else if constexpr (std::is_same_v<D, float>) return MethodArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string>) return MethodArgKind::String;
    else return MethodArgKind::Object;
}

template <class A>
std::decay_t<A> ArgFrom(const MethodArg& arg) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool> || std::is_same_v<D, int> || std::is_same_v<D, float> ||
                  std::is_same_v<D, std::string>) {
        if (auto* v = std::get_if<D>(&arg)) return *v;
        if constexpr (std::is_same_v<D, float>) {
            if (auto* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
        }
        return D{};
    } else {
        // Ref<T> of some Object type.
        using Target = typename std::remove_cvref_t<decltype(*std::declval<D>().Get())>;
        if (auto* r = std::get_if<Ref<Object>>(&arg)) return RefCast<Target>(*r);
        return D{};
    }
}
}  // namespace detail

/// The visitor behind every authored field list. Loading, cloning, dumping, validation and
/// method collection are Reflectors; a type lists its fields once in Reflect().
class Reflector {
public:
    virtual ~Reflector() = default;

    /// True for the visitor that writes fields (loading, cloning into a copy).
    virtual bool IsWriting() const { return false; }

    virtual void Field(std::string_view name, bool& v) = 0;
    virtual void Field(std::string_view name, int& v) = 0;
    virtual void Field(std::string_view name, int64_t& v) = 0;
    virtual void Field(std::string_view name, float& v) = 0;
    virtual void Field(std::string_view name, double& v) = 0;
    virtual void Field(std::string_view name, std::string& v) = 0;
    virtual void Field(std::string_view name, Vector2& v) = 0;
    virtual void Field(std::string_view name, Vector3& v) = 0;
    virtual void Field(std::string_view name, Vector4& v) = 0;
    virtual void Field(std::string_view name, Vector2Int& v) = 0;
    virtual void Field(std::string_view name, Vector3Int& v) = 0;
    /// Authored as Euler degrees [x, y, z].
    virtual void Field(std::string_view name, Quaternion& v) = 0;
    /// Authored as [r, g, b, a] or "#RRGGBB[AA]".
    virtual void Field(std::string_view name, Color& v) = 0;
    virtual void Field(std::string_view name, ActionList& v) = 0;
    /// A reference to a scene object, a component (of `type` or derived) or an asset by name.
    virtual void ReferenceField(std::string_view name, Ref<Object>& v, ReferenceKind kind, const std::type_info& type) = 0;
    virtual void EnumField(std::string_view name, int64_t& v, const EnumInfo& info) = 0;
    /// ReferenceField with a test for the declared type, for visitors that pick a component
    /// of that type from an object. Ref<T> fields arrive here; the default forwards.
    virtual void TypedReferenceField(std::string_view name, Ref<Object>& v, ReferenceKind kind,
                                     const std::type_info& type, ReferenceTypeTest isInstance) {
        ReferenceField(name, v, kind, type);
    }

    /// Returns the element count to use: a reading visitor returns the current size, a
    /// writing one the authored count. Each element is visited between BeginElement and
    /// EndElement with an empty field name.
    virtual size_t BeginList(std::string_view name, size_t currentSize) = 0;
    virtual void BeginElement(size_t) {}
    virtual void EndElement() {}
    virtual void EndList() {}
    /// False skips the record (absent in the data being read).
    virtual bool BeginRecord(std::string_view name) = 0;
    virtual void EndRecord() {}

    /// Only the method collector wants these; others ignore them.
    virtual bool WantsMethods() const { return false; }
    virtual void AddMethod(MethodInfo) {}

    template <class T>
    void Field(std::string_view name, Ref<T>& v) {
        static_assert(std::is_base_of_v<Object, T>, "references point to Objects");
        Ref<Object> tmp = Ref<Object>::FromRaw(v.RawIndex(), v.RawGeneration());
        TypedReferenceField(name, tmp, detail::ReferenceKindOf<T>(), typeid(T), &detail::IsInstanceOf<T>);
        if (IsWriting()) v = RefCast<T>(tmp);
    }

    template <class E>
        requires std::is_enum_v<E>
    void Field(std::string_view name, E& v) {
        int64_t x = static_cast<int64_t>(v);
        EnumField(name, x, EnumInfoOf<E>());
        if (IsWriting()) v = static_cast<E>(x);
    }

    template <class T, class A>
    void Field(std::string_view name, std::vector<T, A>& list) {
        size_t n = BeginList(name, list.size());
        if (IsWriting() && n != list.size()) list.resize(n);
        n = std::min(n, list.size());
        for (size_t i = 0; i < n; ++i) {
            BeginElement(i);
            if constexpr (std::is_same_v<T, bool>) {
                bool b = list[i];
                Field(std::string_view{}, b);
                list[i] = b;
            } else {
                Field(std::string_view{}, list[i]);
            }
            EndElement();
        }
        EndList();
    }

    template <detail::Record T>
    void Field(std::string_view name, T& record) {
        if (BeginRecord(name)) {
            record.Reflect(*this);
            EndRecord();
        }
    }

    template <class C, class R>
    void Method(std::string_view name, R (C::*method)()) {
        if (!WantsMethods()) return;
        AddMethod({std::string(name), MethodArgKind::None,
                   [method](Object& o, const MethodArg&) { (static_cast<C&>(o).*method)(); }});
    }
    template <class C, class R>
    void Method(std::string_view name, R (C::*method)() const) {
        if (!WantsMethods()) return;
        AddMethod({std::string(name), MethodArgKind::None,
                   [method](Object& o, const MethodArg&) { (static_cast<const C&>(o).*method)(); }});
    }
    template <class C, class R, class A>
    void Method(std::string_view name, R (C::*method)(A)) {
        if (!WantsMethods()) return;
        AddMethod({std::string(name), detail::ArgKindOf<A>(), [method](Object& o, const MethodArg& arg) {
                       (static_cast<C&>(o).*method)(detail::ArgFrom<A>(arg));
                   }});
    }
};

}  // namespace engine

/// Defines the name table of an enum inside namespace engine's EnumTraits:
/// ENGINE_REFLECT_ENUM(ocean::ResourceType, "ResourceType", {0, "Oil"}, {1, "Gas"})
#define ENGINE_REFLECT_ENUM(EnumType, TypeNameText, ...)                           \
    template <>                                                                    \
    struct engine::EnumTraits<EnumType> {                                          \
        static const ::engine::EnumInfo& Info() {                                  \
            static const ::engine::EnumInfo info{TypeNameText, {__VA_ARGS__}};     \
            return info;                                                           \
        }                                                                          \
    }
