#pragma once

#include "ocean/resources/ResourceTypes.h"

namespace ocean {

/// What a sale asks of its area's warehouse: to store the proceeds of a helper's tank.
class IWarehouseStore {
public:
    virtual ~IWarehouseStore() = default;
    /// True when the store overflowed; `remainder` is what did not fit.
    virtual bool StoreData(ResourceType type, float amount, float& remainder) = 0;
};

}  // namespace ocean
