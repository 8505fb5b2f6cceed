#pragma once

#include <string>
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/EventChannel.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/RectTransform.h"
#include "ocean/effects/TrailBuildingFXManager.h"
#include "ocean/resources/ResourceTypes.h"

namespace ocean {

class IWarehouseStore;

/// A refinery's proceeds: the player's fly to the HUD and are granted a second later, a
/// helper's jump into the area's warehouse. Also stacks the money cubes by the building.
class SpawnerCollectables final : public engine::Component {
public:
    /// Seconds between a sale's start and the grant reaching the wallet.
    static constexpr float GrantDelay = 1.0f;
    /// Seconds the warehouse effect takes to jump there.
    static constexpr float JumpDuration = 1.0f;

    /// Raised with the player's proceeds; wired to the grant of the refinery's resource.
    engine::Ref<engine::EventChannel<float>> addCoins;
    engine::Ref<TrailBuildingFXManager> trailBuildingFXManager;
    /// The effect that jumps to the warehouse.
    engine::Ref<engine::Transform> FX;
    float JumpPower = 0.0f;
    /// The area's warehouse: a component that stores proceeds; found on first use.
    engine::Ref<engine::Component> _wareHouse;

    engine::Ref<engine::Template> MoneyTemplate;
    std::vector<engine::Ref<engine::GameObject>> money;
    float space = 0.0f;
    float ySpace = 0.0f;
    engine::Vector3 cubeDimension;
    engine::Ref<engine::Transform> parent;
    int stackNumber = 0;
    int zNumbers = 0;
    int xNumbers = 0;
    float amountX = 0.0f;
    float amountY = 0.0f;
    float y = 0.0f;
    engine::Vector3 size;
    int MaxAmount = 0;
    std::string targetTag;
    engine::Ref<engine::RectTransform> CoinsPosition;

    /// For a helper (storeToWarehouse) the warehouse's answer; for the player false, remainder 0.
    bool AddMoney(float amount, bool storeToWarehouse, ResourceType type, float& remainder);
    void MoveToPlayer(ResourceType type, float amount);
    void PlayFX(engine::Ref<engine::Transform> effect);
    void InstantiateCubic();
    void Collect(engine::Ref<engine::Transform>) {}
    void StartInstantiate() {}
    void Stop(bool) {}

    /// Grants announced but not yet delivered.
    size_t pendingGrants() const;

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    IWarehouseStore* Warehouse();
    void DeliverPendingGrants();

    std::vector<engine::TweenHandle> grants;
};

}  // namespace ocean
