#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "ocean/save/ComponentDataHandlerBase.h"
#include "ocean/save/DataManagerBase.h"
#include "ocean/save/ShipRecords.h"

namespace ocean {

/// Keeps the records of the ship's parts in one ship record under its id, which must be
/// set with the scene. Records are matched to handlers by position; any handler's change
/// rewrites the whole ship record.
class ShipDataManager : public DataManagerBase {
public:
    std::shared_ptr<ShipData> _myData;
    /// The active handlers on the ship and its children, in hierarchy order.
    std::vector<engine::Ref<ComponentDataHandlerBase>> componentDataHandlerBases;

    void RequestSaveData() override;
    /// Hands each handler the stored element at its position, then puts each handler's live
    /// record at its position, so a handler whose stored element was unusable is saved again.
    void RequestLoadData() override;

protected:
    void Start() override;
};

}  // namespace ocean
