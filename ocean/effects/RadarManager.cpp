/*
 * Keeps the radar's icon nodes in step with the helpers that ask to be shown. A show request finds
 * or creates the helper's RadarFollow node, binds it to the icon and pin, then decides whether it
 * is visible now; a hide request unlists and destroys it. Nodes are matched to helpers through
 * their context, and radarNodes is pruned of dead entries before a lookup or a zone walk. A zone
 * change re-evaluates the listed nodes, while the per-frame update turns only the ship's cone.
 */
#include "ocean/effects/RadarManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflector.h"
#include "framework/format/SceneObjectUtils.h"
#include "ocean/effects/RadarFollow.h"
#include "ocean/effects/RadarHelper.h"

namespace ocean {

namespace {

RadarHelper* HelperOn(const engine::Ref<engine::GameObject>& object) {
    engine::GameObject* go = object.Get();
    return go ? go->GetComponent<RadarHelper>() : nullptr;
}

// A node already marked for destruction counts as dead even though its reference may still
// resolve, so a lookup cannot hand out a node that is about to vanish.
bool IsLive(const engine::Ref<RadarFollow>& node) {
    const RadarFollow* n = node.Get();
    return n && !n->gameObject().IsPendingDestroy();
}

}  // namespace

void RadarManager::DropEmptyNodes() {
    std::erase_if(radarNodes, [](const engine::Ref<RadarFollow>& node) { return !IsLive(node); });
}

// Matches by the helper's identity, so a repeated show request refreshes the node that exists
// instead of stacking a second icon.
RadarFollow* RadarManager::NodeOf(const RadarHelper& helper) {
    DropEmptyNodes();
    for (const auto& node : radarNodes) {
        if (node->context.Get() == &helper) return node.Get();
    }
    return nullptr;
}

RadarFollow* RadarManager::MakeNode() {
    const engine::Template* source = nodeTemplate.Get();
    if (!source) {
        engine::Log::Error(engine::Str("RadarManager on '", name(), "': no node template; the pin is not shown"));
        return nullptr;
    }
    engine::GameObject* made = Quorvel::Utility::SceneObjectUtils::Instantiate(*source);
    if (!made) return nullptr;
    RadarFollow* node = made->GetComponent<RadarFollow>();
    if (!node) {
        engine::Log::Error(engine::Str("RadarManager on '", name(), "': the node template '", source->name(),
                                       "' has no RadarFollow; the pin is not shown"));
        // The instance already exists in the world at this point; without this, each failed
        // request would leave another stray object behind.
        world().Destroy(*made);
        return nullptr;
    }
    radarNodes.emplace_back(node);
    return node;
}

// A zone of -1 never matches, even if currentZone itself holds -1, and an unwired currentZone
// matches nothing.
bool RadarManager::InCurrentZone(const RadarHelper& helper) const {
    const int zone = helper.associatedZone();
    const engine::SharedVariable<int>* current = currentZone.Get();
    return zone != -1 && current && zone == current->Value();
}

void RadarManager::ShowNode(engine::Ref<engine::GameObject> helperObject) {
    RadarHelper* helper = HelperOn(helperObject);
    if (!helper) {
        engine::Log::Warning(
            engine::Str("RadarManager on '", name(), "': a show request from an object without a radar helper"));
        return;
    }
    RadarFollow* node = NodeOf(*helper);
    if (!node) node = MakeNode();
    if (!node) return;
    node->gameObject().SetParent(nodeParent ? &nodeParent->gameObject() : nullptr, false);
    engine::GameObject* pin = helper->pinPosition.Get();
    node->Show(helper->currentIcon, pin ? &pin->transform() : nullptr, playerTarget, helper);
    // A helper shown everywhere reports zone -1, which InCurrentZone refuses, so allZones needs
    // its own test.
    const bool visible = helper->allZones || InCurrentZone(*helper);
    node->StartFollow(visible);
    if (helper->isPopping) {
        // Records whether the pop ran with this request: a helper outside the ship's area gets
        // false and no pop.
        helper->isPoppingAlreadyPlayed = visible;
        if (visible) node->Pop();
    }
    // Comes after SetParent because sibling order counts within the current parent.
    if (helper->setAtTop) node->transform().SetAsLastSibling();
}

void RadarManager::HideNode(engine::Ref<engine::GameObject> helperObject) {
    RadarHelper* helper = HelperOn(helperObject);
    if (!helper) return;
    RadarFollow* node = NodeOf(*helper);
    if (!node) return;
    std::erase_if(radarNodes, [node](const engine::Ref<RadarFollow>& n) { return n.Get() == node; });
    world().Destroy(node->gameObject());
}

// The argument is ignored, so currentZone must already hold the new area when this is called.
void RadarManager::OnEnterZone(int) {
    DropEmptyNodes();
    // StartFollow may make or destroy nothing, but a copy keeps the walk safe regardless.
    const std::vector<engine::Ref<RadarFollow>> nodes = radarNodes;
    for (const auto& ref : nodes) {
        RadarFollow* node = ref.Get();
        if (!node) continue;
        const RadarHelper* helper = node->context.Get();
        node->StartFollow(helper && InCurrentZone(*helper));
    }
}

void RadarManager::Update() {
    engine::Transform* cone = playerCone.Get();
    const engine::Transform* ship = playerTarget.Get();
    // The ship's heading about y becomes a flat turn about z with the sign flipped: a heading of
    // 90 sets the cone to -90.
    if (cone && ship) cone->SetEulerAngles({0.0f, 0.0f, -ship->eulerAngles().y});
}

void RadarManager::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("playerCone", playerCone);
    r.Field("playerTarget", playerTarget);
    r.Field("radarNodes", radarNodes);
    r.Field("nodeTemplate", nodeTemplate);
    r.Field("nodeParent", nodeParent);
    r.Field("currentZone", currentZone);
    r.Method("ShowNode", &RadarManager::ShowNode);
    r.Method("HideNode", &RadarManager::HideNode);
    r.Method("OnEnterZone", &RadarManager::OnEnterZone);
}

}  // namespace ocean
