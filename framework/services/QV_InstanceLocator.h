#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Quorvel::Utility {

/// A small registry of one object per type. Entries are weak: a destroyed object reads as
/// not registered. Main thread only.
class QV_InstanceLocator {
public:
    /// Nothing when the object is absent; a second object of a type replaces the first with a warning.
    template <class T>
    static void Register(T* object) {
        Register(std::type_index(typeid(T)), object);
    }
    static void Register(std::type_index type, engine::Object* object);

    template <class T>
    static T* GetRegistered() {
        return dynamic_cast<T*>(Get(std::type_index(typeid(T))));
    }
    static engine::Object* Get(std::type_index type);

    template <class T>
    static bool IsRegistered() {
        return IsRegistered(std::type_index(typeid(T)));
    }
    static bool IsRegistered(std::type_index type);

    template <class T>
    static void Unregister() {
        Unregister(std::type_index(typeid(T)));
    }
    static void Unregister(std::type_index type);

    static void Clear();
    /// Starts over with a new, empty map.
    static void Init();

private:
    using Map = std::unordered_map<std::type_index, engine::Ref<engine::Object>>;
    static Map& Objects();
    static std::unique_ptr<Map>& Storage();
};

}  // namespace Quorvel::Utility
