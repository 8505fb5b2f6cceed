#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "framework/events/QV_EventReference.h"

namespace ocean {

class ShipSellManager;
class ShipTankManager;

/// The player ship's trigger for the port's spots, told apart by the tag of the collider met:
/// a refinery's sell area starts and stops the ship's sale, a refinery building is announced
/// on arrival and departure.
class PortsSensor final : public engine::Component {
public:
    static constexpr const char* SellAreaTag = "SellArea";
    static constexpr const char* RefineryBuildingTag = "RefineryBuilding";

    /// Raised with the sell area's object when a sale is asked for there.
    Quorvel::Utility::Events::QV_SceneObjectEventReference sellOil;
    Quorvel::Utility::Events::QV_SceneObjectEventReference onEnterRefineryBuilding;
    Quorvel::Utility::Events::QV_SceneObjectEventReference onExitRefineryBuilding;
    /// The ship's tank, taken when created.
    engine::Ref<ShipTankManager> _tankManager;
    engine::Ref<ShipSellManager> shipSellManager;

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace ocean
