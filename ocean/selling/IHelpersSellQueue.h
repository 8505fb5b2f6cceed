#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace ocean {

/// A refinery's queue of helper ships waiting to sell, as the refinery forwards to it.
class IHelpersSellQueue {
public:
    virtual ~IHelpersSellQueue() = default;
    /// Where the next helper to arrive waits.
    virtual engine::Vector3 GetParkPositionQueue() = 0;
    virtual void AddHelperToQueue(engine::Ref<engine::Component> helper) = 0;
    /// Serves the next helper; `useAnimation` first drops the one that just sold.
    virtual void OnCurrentShipFinishSell(bool useAnimation) = 0;
};

}  // namespace ocean
