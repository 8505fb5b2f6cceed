#pragma once

#include <mutex>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

/// Base of the scene services: `Instance()` is the cached service, else the first active one
/// in the loaded scenes, else a new object named "<full type name> (Singleton)" that survives
/// scene loads. Nothing is made once the world has begun tearing down.
template <class T>
class Singleton : public engine::Component {
public:
    /// nullptr only when there is no world or it is tearing down. Do not keep the pointer
    /// past the call; keep a Ref.
    static T* Instance() {
        std::lock_guard<std::recursive_mutex> guard(Lock());
        if (T* cached = Cache().Get()) return cached;
        engine::World* world = engine::World::Current();
        if (!world || world->IsTearingDown()) return nullptr;
        if (T* found = world->FindObjectOfType<T>()) {
            Cache() = found;
            return found;
        }
        engine::GameObject& object = world->CreateGameObject();
        T& made = object.AddComponent<T>();
        Cache() = &made;
        object.SetName(made.TypeName() + " (Singleton)");
        world->DontDestroyOnLoad(object);
        return Cache().Get();
    }

protected:
    Singleton() = default;

private:
    static engine::Ref<T>& Cache() {
        static engine::Ref<T> cache;
        return cache;
    }
    // Recursive: a service's Awake runs inside Instance and may ask for the instance itself.
    static std::recursive_mutex& Lock() {
        static std::recursive_mutex lock;
        return lock;
    }
};
