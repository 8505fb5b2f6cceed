/*
 * Keeps one weak reference per type in a single static map. Every access goes through Objects,
 * which makes the map on first use, so Register and Get work without a prior Init; Init swaps in a
 * fresh map, dropping all entries.
 */
#include "framework/services/QV_InstanceLocator.h"

#include "engine/core/Log.h"

namespace Quorvel::Utility {

std::unique_ptr<QV_InstanceLocator::Map>& QV_InstanceLocator::Storage() {
    static std::unique_ptr<Map> objects;
    return objects;
}

QV_InstanceLocator::Map& QV_InstanceLocator::Objects() {
    auto& objects = Storage();
    if (!objects) objects = std::make_unique<Map>();
    return *objects;
}

void QV_InstanceLocator::Register(std::type_index type, engine::Object* object) {
    if (!object) return;
    Map& objects = Objects();
    // Tests for an entry, not a live object, so replacing one whose object is gone warns too.
    if (objects.contains(type)) engine::Log::Warning("Instance Locator: Object reference has been overridden.");
    objects[type] = engine::Ref<engine::Object>(object);
}

engine::Object* QV_InstanceLocator::Get(std::type_index type) {
    Map& objects = Objects();
    auto it = objects.find(type);
    return it == objects.end() ? nullptr : it->second.Get();
}

// Goes through Get, so an entry whose object was destroyed counts as absent.
bool QV_InstanceLocator::IsRegistered(std::type_index type) { return Get(type) != nullptr; }

void QV_InstanceLocator::Unregister(std::type_index type) { Objects().erase(type); }

void QV_InstanceLocator::Clear() { Objects().clear(); }

void QV_InstanceLocator::Init() { Storage() = std::make_unique<Map>(); }

}  // namespace Quorvel::Utility
