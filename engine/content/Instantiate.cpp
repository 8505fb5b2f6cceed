#include "engine/content/Instantiate.h"

#include <exception>
#include <vector>

#include "engine/content/AssetRegistry.h"
#include "engine/content/ContentReport.h"
#include "engine/content/FieldCopy.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

struct CopyPair {
    Ref<Object> source;
    Ref<Object> copy;
};

GameObject& CopyTree(World& world, GameObject& original, GameObject* parent, CopyMap& map, std::vector<CopyPair>& pairs) {
    // Counted before the copy exists: a copy placed under its own original is not one of the
    // children to copy.
    size_t n = original.childCount();
    GameObject& copy = world.CreateGameObject(original.name(), parent);
    copy.SetTag(original.tag());
    copy.SetLayer(original.layer());
    copy.SetActive(original.activeSelf());
    map[&original] = &copy;
    map[&original.transform()] = &copy.transform();
    pairs.push_back({Ref<Object>(&original.transform()), Ref<Object>(&copy.transform())});
    for (size_t i = 0; i < original.componentCount(); ++i) {
        Component& c = original.componentAt(i);
        if (&c == &original.transform() || !c.IsAlive()) continue;
        const TypeInfo* info = TypeRegistry::Global().Find(std::type_index(typeid(c)));
        if (!info || !info->create) {
            Log::Error(Str("Cannot copy ", c.TypeName(), " of '", original.name(), "': its type is not registered"));
            continue;
        }
        std::unique_ptr<Object> made = info->create();
        auto* component = dynamic_cast<Component*>(made.get());
        if (!component) continue;
        made.release();
        copy.AttachComponent(std::unique_ptr<Component>(component));
        component->SetEnabled(c.enabled());
        map[&c] = component;
        pairs.push_back({Ref<Object>(&c), Ref<Object>(component)});
    }
    // Children by index: copying may not add children to the original, but stay safe if it does.
    for (size_t i = 0; i < n && i < original.childCount(); ++i) {
        GameObject& child = original.child(i);
        if (child.IsAlive()) CopyTree(world, child, &copy, map, pairs);
    }
    return copy;
}

/// `wanted`, when set, receives the copy of that original component.
GameObject* CopyWithMap(GameObject& original, GameObject* parent, const Object* wanted, Ref<Object>* wantedCopy) {
    if (!original.IsAlive()) {
        Log::Error("Instantiate of a destroyed object");
        return nullptr;
    }
    World& world = parent ? parent->world() : original.world();
    Ref<GameObject> result;
    {
        World::ConstructionScope scope(world);
        CopyMap map;
        std::vector<CopyPair> pairs;
        result = &CopyTree(world, original, parent, map, pairs);
        if (wanted && wantedCopy) {
            auto it = map.find(wanted);
            if (it != map.end()) *wantedCopy = Ref<Object>(it->second);
        }
        for (const CopyPair& p : pairs) {
            Object* s = p.source.Get();
            Object* c = p.copy.Get();
            if (s && c) CopyFields(*s, *c, map);
        }
    }
    return result.Get();
}

}  // namespace

GameObject* Instantiate(GameObject& original, GameObject* parent) { return CopyWithMap(original, parent, nullptr, nullptr); }

Component* InstantiateComponent(Component& original, GameObject* parent) {
    Ref<Object> copy;
    if (!CopyWithMap(original.gameObject(), parent, &original, &copy)) return nullptr;
    return dynamic_cast<Component*>(copy.Get());
}

GameObject* Instantiate(const Template& source, GameObject* parent) {
    World* world = parent ? &parent->world() : World::Current();
    if (!world) {
        Log::Error(Str("Instantiate of template '", source.name(), "' without a world"));
        return nullptr;
    }
    Ref<GameObject> result;
    {
        World::ConstructionScope scope(*world);
        ContentReport report(true);
        ObjectBuilder builder(*world, world->GetSystem<AssetRegistry>(), report);
        try {
            result = builder.AddTemplate(source, parent);
            builder.Finish();
        } catch (const std::exception& e) {
            Log::Error(Str("Instantiate of template '", source.name(), "' failed: ", e.what()));
        }
    }
    return result.Get();
}

}  // namespace engine
