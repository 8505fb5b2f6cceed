/*
 * Makes live trees of game objects, either by copying an existing tree or by building one from a
 * template. A copy takes two passes: the first creates the objects and components and fills a map
 * from originals to copies, the second transfers field values with that map complete, so a
 * reference to something created later in the tree can still be redirected. Both routes work
 * inside a World::ConstructionScope and keep their result in a Ref, which is turned into a pointer
 * only after the scope has closed.
 */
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

// Work item for the field pass. Both sides are held as Refs and looked up again just before
// copying, so a pair with a missing side is skipped.
struct CopyPair {
    Ref<Object> source;
    Ref<Object> copy;
};

// The parent is an index into the same list, -1 for the root. A root with children A and B, where
// A has a child C, is listed as root (-1), A (0), C (1), B (0).
struct SourceNode {
    Ref<GameObject> source;
    int parent;
};

/// The original tree is listed before anything is made, so a copy placed inside the original
/// (under one of its own children) is not copied again.
void ListTree(GameObject& go, int parent, std::vector<SourceNode>& out) {
    // Taken before the push, so it is this node's own index, which its children store as their
    // parent.
    int self = static_cast<int>(out.size());
    out.push_back({Ref<GameObject>(&go), parent});
    for (size_t i = 0; i < go.childCount(); ++i) {
        // A destroyed child is left out together with everything below it.
        if (go.child(i).IsAlive()) ListTree(go.child(i), self, out);
    }
}

void CopyComponents(GameObject& original, GameObject& copy, CopyMap& map, std::vector<CopyPair>& pairs) {
    map[&original] = &copy;
    map[&original.transform()] = &copy.transform();
    // The new object already has its transform, so that one is mapped and queued here and skipped
    // in the loop below.
    pairs.push_back({Ref<Object>(&original.transform()), Ref<Object>(&copy.transform())});
    for (size_t i = 0; i < original.componentCount(); ++i) {
        Component& c = original.componentAt(i);
        if (&c == &original.transform() || !c.IsAlive()) continue;
        const TypeInfo* info = TypeRegistry::Global().Find(std::type_index(typeid(c)));
        std::unique_ptr<Component> made = info ? CreateInstance<Component>(*info) : nullptr;
        // A component left out here gets no map entry either.
        if (!made) {
            Log::Error(Str("Cannot copy ", c.TypeName(), " of '", original.name(), "': its type is not registered"));
            continue;
        }
        Component* component = &copy.AttachComponent(std::move(made));
        component->SetEnabled(c.enabled());
        map[&c] = component;
        pairs.push_back({Ref<Object>(&c), Ref<Object>(component)});
    }
}

GameObject* CopyTree(World& world, GameObject& original, GameObject* parent, CopyMap& map,
                     std::vector<CopyPair>& pairs) {
    std::vector<SourceNode> nodes;
    ListTree(original, -1, nodes);
    std::vector<Ref<GameObject>> copies;
    copies.reserve(nodes.size());
    for (const SourceNode& node : nodes) {
        GameObject* source = node.source.Get();
        // Parents are listed before their children, so the parent's entry in copies is already
        // filled in.
        GameObject* under = node.parent < 0 ? parent : copies[node.parent].Get();
        if (!source || (node.parent >= 0 && !under)) {
            // The empty entry keeps copies in step with nodes by index; descendants of this node
            // then find no parent and are skipped as well.
            copies.emplace_back();
            continue;
        }
        GameObject& copy = world.CreateGameObject(source->name(), under);
        copy.SetTag(source->tag());
        copy.SetLayer(source->layer());
        copy.SetActive(source->activeSelf());
        CopyComponents(*source, copy, map, pairs);
        copies.emplace_back(&copy);
    }
    // ListTree adds the root before anything else, so front() exists.
    return copies.front().Get();
}

/// `wanted`, when set, receives the copy of that original component.
GameObject* CopyWithMap(GameObject& original, GameObject* parent, const Object* wanted, Ref<Object>* wantedCopy) {
    if (!original.IsAlive()) {
        Log::Error("Instantiate of a destroyed object");
        return nullptr;
    }
    // The parent decides the world, which need not be the one the original lives in.
    World& world = parent ? parent->world() : original.world();
    Ref<GameObject> result;
    {
        World::ConstructionScope scope(world);
        CopyMap map;
        std::vector<CopyPair> pairs;
        result = CopyTree(world, original, parent, map, pairs);
        if (wanted && wantedCopy) {
            // Stays empty when the wanted component was left out, for example because its type is
            // not registered.
            auto it = map.find(wanted);
            if (it != map.end()) *wantedCopy = Ref<Object>(it->second);
        }
        // Starts only after the whole tree has been created, because CopyFields needs the full map
        // to redirect references.
        for (const CopyPair& p : pairs) {
            Object* s = p.source.Get();
            Object* c = p.copy.Get();
            if (s && c) CopyFields(*s, *c, map);
        }
    }
    return result.Get();
}

}  // namespace

GameObject* Instantiate(GameObject& original, GameObject* parent) {
    return CopyWithMap(original, parent, nullptr, nullptr);
}

// Null can also mean that the tree was copied but this component was not.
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
        // Caught inside the scope, so the scope ends in the normal way. If AddTemplate throws,
        // result is still empty and the caller gets null.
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
