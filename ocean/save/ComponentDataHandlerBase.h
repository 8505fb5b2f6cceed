#pragma once

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "ocean/save/ShipRecords.h"

namespace ocean {

/// A part of the ship that keeps a record inside the ship's record. The ship's data
/// manager finds the handlers, collects their records and hands loaded ones back by position.
class ComponentDataHandlerBase : public engine::Component {
public:
    /// Set by the ship's data manager: stores the whole ship record.
    std::function<void()> RequestSaveData;
    /// Raised by a handler once it has taken its loaded record.
    std::function<void()> OnDataLoaded;

    /// Asks for the ship record to be stored.
    virtual void SaveData();
    /// The handler's current record; the ship's record holds the same object.
    virtual std::shared_ptr<ComponentSaveDataBase> GetDataToSave() { return nullptr; }
    /// Takes a loaded record, or nothing when the stored list had none at this position.
    virtual void LoadData(std::shared_ptr<ComponentSaveDataBase> data) {}
};

/// The tank's handler: keeps the tank's amount in a TankSaveData.
class TankComponentDataHandler : public ComponentDataHandlerBase {
public:
    using ComponentDataHandlerBase::SaveData;
    /// Records the amount and asks for the ship record to be stored.
    void SaveData(float _currentOilAmount);
    std::shared_ptr<ComponentSaveDataBase> GetDataToSave() override;
    /// Nothing becomes a fresh record of amount 0; a record of another class leaves the
    /// handler without one until its next GetDataToSave or SaveData.
    void LoadData(std::shared_ptr<ComponentSaveDataBase> data) override;

protected:
    std::shared_ptr<TankSaveData> _tankSaveData;

private:
    TankSaveData& Record();
};

}  // namespace ocean
