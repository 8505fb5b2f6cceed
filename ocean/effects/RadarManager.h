#pragma once

#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/SharedVariable.h"

namespace ocean {

class RadarFollow;
class RadarHelper;

/// The radar panel: one node per helper that asked to be shown, visible while its helper's
/// area is the ship's (or everywhere for helpers of every area), and the ship's cone.
class RadarManager final : public engine::Component {
public:
    engine::Ref<engine::Transform> playerCone;
    engine::Ref<engine::Transform> playerTarget;
    /// Nodes that destroyed themselves (their target went) read empty here and are skipped.
    std::vector<engine::Ref<RadarFollow>> radarNodes;
    engine::Ref<engine::Template> nodeTemplate;
    engine::Ref<engine::Transform> nodeParent;
    /// The area the ship is in.
    engine::Ref<engine::SharedVariable<int>> currentZone;

    void ShowNode(engine::Ref<engine::GameObject> helperObject);
    void HideNode(engine::Ref<engine::GameObject> helperObject);
    /// Bound to the ship's area change; the area is read from currentZone.
    void OnEnterZone(int zone);

    void Reflect(engine::Reflector& r) override;

protected:
    void Update() override;

private:
    RadarFollow* NodeOf(const RadarHelper& helper);
    RadarFollow* MakeNode();
    bool InCurrentZone(const RadarHelper& helper) const;
    void DropEmptyNodes();
};

}  // namespace ocean
