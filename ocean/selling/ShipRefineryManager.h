#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/ActionList.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace ocean {

class RefineryManager;
class ShipSellManager;
class ShipTankManager;
class ShipUpgradeBehaviour;

/// The refinery that holds a sell area or building: the first one among its parents.
RefineryManager* RefineryAbove(engine::GameObject* object);

/// Starts the player's sale when the ship reaches a refinery building.
class ShipRefineryManager final : public engine::Component {
public:
    /// This object's tank when not set.
    engine::Ref<ShipTankManager> tankManager;
    engine::Ref<ShipSellManager> shipSellManager;

    void OnEnterRefineryBuilding(engine::Ref<engine::GameObject> building);

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
};

/// A sale effect that plays the scene's start and stop actions.
class SellFX final : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> squareMesh;
    engine::Ref<engine::Material> squareMaterial;
    std::string RefID;
    engine::ActionList onStart;
    engine::ActionList onStop;

    void StartFX();
    void StopFX();

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
};

/// Grows the selling refinery's hose to the boat's outlet and back.
class ShipAnimationManager final : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> myBody;
    engine::Ref<ShipUpgradeBehaviour> shipUpgradeBehaviour;
    engine::Ref<RefineryManager> currentSellManager;

    /// Bound to the start-sell-animation event, which carries the sell area's object.
    void StartSellAnimation(engine::Ref<engine::GameObject> sellArea);
    void StopSellAnimation();

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
};

/// Attaches the refinery building's hose while the ship is at it.
class RefineryShipAnimation final : public engine::Component {
public:
    engine::Ref<ShipUpgradeBehaviour> shipUpgradeBehaviour;
    engine::Ref<RefineryManager> currentRefineryManager;

    void OnEnterRefineryManager(engine::Ref<engine::GameObject> building);
    void OnExitRefineryManager(engine::Ref<engine::GameObject> building);
    void StopAttach();

    void Reflect(engine::Reflector& r) override;
};

}  // namespace ocean
