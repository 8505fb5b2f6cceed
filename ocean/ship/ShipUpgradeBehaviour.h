#pragma once

#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/SharedVariable.h"
#include "engine/physics/Collider.h"

namespace ocean {

class BoatMeshHandler;

/// Shows the boat model of the ship level and grows it with the tank and drill levels.
class ShipUpgradeBehaviour final : public engine::Component {
public:
    /// One boat model per ship level.
    std::vector<engine::Ref<engine::Template>> ships;
    /// Holds the current model.
    engine::Ref<engine::Transform> parent;
    engine::Ref<engine::SharedVariable<int>> shipLevel;
    engine::Ref<engine::SharedVariable<int>> tankLevel;
    engine::Ref<engine::SharedVariable<int>> drillLevel;
    engine::Ref<BoatMeshHandler> meshHandler;
    engine::Ref<engine::BoxCollider> myCollider;
    /// Shift of the ship's local z per tank segment.
    float offset = 0.0f;

    void OnShipLevelUpgraded();
    void OnTankUpgraded();
    void OnDrillUpgraded();
    /// The current model's handler, found among the children when none is held.
    BoatMeshHandler* GetMeshHandler();

    void Reflect(engine::Reflector& r) override;
};

}  // namespace ocean
