#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/Reflector.h"

namespace engine {

class Component;

enum class TypeKind { Component, Asset, Other };

struct TypeInfo {
    std::string fullName;
    /// The part after the last '.', accepted in content when it is unambiguous.
    std::string shortName;
    std::type_index type = typeid(void);
    TypeKind kind = TypeKind::Other;
    /// Makes a fresh instance with its default field values; empty for abstract types.
    std::function<std::unique_ptr<Object>()> create;
    /// True when an instance is a `base` (checked with dynamic_cast on a live object).
    std::function<bool(const Object&)> isInstance;
};

/// Every component and asset type, registered once by its full type name, and the
/// named-method tables that delayed calls, messages and action lists dispatch through.
class TypeRegistry {
public:
    static TypeRegistry& Global();

    template <class T>
    const TypeInfo& Register(std::string fullName);

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T>
    const TypeInfo* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    std::vector<const TypeInfo*> All() const;

    /// The named methods of the object's dynamic type, collected once per type from Reflect.
    const std::vector<MethodInfo>& MethodsOf(const Object& object);
    const MethodInfo* FindMethod(const Object& object, std::string_view name);

private:
    const TypeInfo& Add(TypeInfo info);

    std::vector<std::unique_ptr<TypeInfo>> types;
    std::unordered_map<std::string, const TypeInfo*> byName;
    std::unordered_map<std::string, std::vector<const TypeInfo*>> byShortName;
    std::unordered_map<std::type_index, const TypeInfo*> byType;
    std::unordered_map<std::type_index, std::vector<MethodInfo>> methodCache;
};

template <class T>
const TypeInfo& TypeRegistry::Register(std::string fullName) {
    static_assert(std::is_base_of_v<Object, T>, "only Objects are registered");
    TypeInfo info;
    info.fullName = std::move(fullName);
    info.type = std::type_index(typeid(T));
    if constexpr (std::is_base_of_v<Component, T>) {
        info.kind = TypeKind::Component;
    } else if constexpr (std::is_base_of_v<Asset, T>) {
        info.kind = TypeKind::Asset;
    }
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info.create = [] { return std::unique_ptr<Object>(new T()); };
    }
    info.isInstance = [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
    return Add(std::move(info));
}

/// A fresh instance of the type as a T; nullptr when the type cannot be made or is not a T.
template <class T>
std::unique_ptr<T> CreateInstance(const TypeInfo& info) {
    if (!info.create) return nullptr;
    std::unique_ptr<Object> made = info.create();
    T* typed = dynamic_cast<T*>(made.get());
    if (!typed) return nullptr;
    made.release();
    return std::unique_ptr<T>(typed);
}

/// Calls a named method with an argument, logging a warning when the name is unknown or the
/// argument kind does not fit. Returns whether it was called.
bool InvokeMethod(Object& target, std::string_view method, const MethodArg& arg = {});

}  // namespace engine
