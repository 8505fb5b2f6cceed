#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace ocean {

class ShipManager;

/// The ship's entry into a slick, for ShipManager.OnEnterOilTracer and
/// ShipManager.EnterOilTracerAfterInitIfNeeded to call.
class OilTracerEntry {
public:
    /// Seconds after which an entry made before the ship's start-up step is tried again.
    static constexpr float RetryDelay = 0.3f;

    /// Nothing with a full tank. The slick becomes the ship's current one; before the ship's
    /// start-up step the entry is tried again after RetryDelay, else the drill scene starts,
    /// the drill goes down and drilling starts once it has reached the water.
    static void Enter(ShipManager& ship, engine::Ref<engine::GameObject> slick);
    /// Enters the current slick again, when there is one.
    static void EnterAfterInit(ShipManager& ship);
};

}  // namespace ocean
