#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/events/SharedVariable.h"
#include "framework/events/QV_EventReference.h"
#include "framework/events/QV_ValueReference.h"
#include "ocean/save/ComponentDataHandlerBase.h"

namespace ocean {

/// What a helper ship's tank asks of its helper: the tank size its area gives helpers.
class IHelperTankCapacity {
public:
    virtual ~IHelperTankCapacity() = default;
    virtual float GetHelperCapacity() const = 0;
};

/// The oil tank of the player's ship and of each helper ship: takes drilled and drained oil up
/// to its capacity, snaps to full within a few units of it, flags itself full and saves its
/// amount in the ship's record on every change.
class ShipTankManager final : public TankComponentDataHandler {
public:
    /// Within this many units of the capacity the tank counts as full and is filled up.
    static constexpr float FullSnap = 3.0f;
    /// Seconds after creation at which a tank that keeps its full flag reads it back.
    static constexpr float LoadTankStateDelay = 0.3f;
    static constexpr const char* TankFullKey = "ShipTankFull";

    Quorvel::Utility::Events::QV_FloatValueReference currentOilAmountInTank;
    Quorvel::Utility::Events::QV_VoidEventReference onTankIsFull;
    Quorvel::Utility::Events::QV_BoolValueReference isTankFull;
    /// Seconds to fill the whole tank from a platform.
    Quorvel::Utility::Events::QV_FloatValueReference tankFillSpeed;
    /// Set only on helper ships; a component that gives the helper capacity.
    engine::Ref<engine::Component> shipHelperManager;
    /// The player ship's capacity.
    engine::Ref<engine::SharedVariable<float>> capacity;
    /// The infinite-tank power-up is running.
    engine::Ref<engine::SharedVariable<bool>> isInfinity;
    /// This tank keeps its full flag in the store.
    bool loadTankState = false;

    using TankComponentDataHandler::SaveData;

    void AddOil(float amount);
    /// Sets the amount as given: no clamping, no full check, no save.
    void SetCurrentCapacity(float newAmount);
    float GetCapacity() const;
    /// Units per second that fill the whole tank in tankFillSpeed seconds.
    float GetAmountPerSecond() const;
    /// An amount at or above capacity flags the tank full and raises onTankIsFull.
    void CheckIsTankFull();
    /// Stores the current amount in the ship's record.
    void SaveData() override;
    void TankPowerUpStarted();
    void OnOilSold();
    /// Bound to the full flag's change.
    void OnTankFullChanged(bool value);
    /// Reads the stored full flag back; invoked by name after creation.
    void LoadTankFullState();

    float Amount() const { return currentOilAmountInTank.Value(); }
    /// Takes the stored amount as soon as the ship's data manager hands the record over.
    void LoadData(std::shared_ptr<ComponentSaveDataBase> data) override;

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;

private:
    bool InfiniteTank() const;
};

}  // namespace ocean
