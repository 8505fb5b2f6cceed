/*
 * Enters the selling, refinery and sale-effect components in the global type registry, each under
 * a string equal to its class name.
 */
#include "ocean/selling/SellingTypeRegistration.h"

#include "engine/reflect/TypeRegistry.h"
#include "ocean/selling/RefineryManager.h"
#include "ocean/selling/ShipRefineryManager.h"
#include "ocean/selling/ShipSellManager.h"
#include "ocean/selling/SpawnerCollectables.h"

namespace ocean {

void RegisterSellingTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Global();
    r.Register<ShipSellManager>("ShipSellManager");
    r.Register<RefineryManager>("RefineryManager");
    // Has its own entry although it adds nothing to RefineryManager: each class is registered
    // separately, base or derived.
    r.Register<SellMoneyBuilding>("SellMoneyBuilding");
    r.Register<SellManager>("SellManager");
    r.Register<SpawnerCollectables>("SpawnerCollectables");
    r.Register<ShipRefineryManager>("ShipRefineryManager");
    r.Register<SellFX>("SellFX");
    r.Register<ShipAnimationManager>("ShipAnimationManager");
    r.Register<RefineryShipAnimation>("RefineryShipAnimation");
}

}  // namespace ocean
