#pragma once

#include "engine/content/AssetRegistry.h"
#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

/// Base of a data asset reached through its type: `Instance()` is the first loaded asset of
/// type T in the current world's registry, or nullptr.
template <class T>
class SingletonDataAsset : public engine::Asset {
public:
    static T* Instance() {
        if (T* cached = Cache().Get()) return cached;
        engine::World* world = engine::World::Current();
        auto* registry = world ? world->GetSystem<engine::AssetRegistry>() : nullptr;
        if (!registry) return nullptr;
        auto all = registry->FindAll<T>();
        Cache() = all.empty() ? nullptr : all.front();
        return Cache().Get();
    }

protected:
    SingletonDataAsset() = default;

private:
    static engine::Ref<T>& Cache() {
        static engine::Ref<T> cache;
        return cache;
    }
};
