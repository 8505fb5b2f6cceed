/*
 * Enters twelve ship types in the global type registry in one call, each under a string key. Code
 * that holds only a name can then look a type up, in the way FindByTypeName in UI3DManager.cpp
 * does.
 */
#include "ocean/ship/ShipTankTypeRegistration.h"

#include "engine/reflect/TypeRegistry.h"
#include "ocean/ship/BoatDrillSettings.h"
#include "ocean/ship/BoatMeshHandler.h"
#include "ocean/ship/DrainFromTracerAnimation.h"
#include "ocean/ship/DrillingManager.h"
#include "ocean/ship/OilTracerSensor.h"
#include "ocean/ship/ShipTankManager.h"
#include "ocean/ship/ShipUpgradeBehaviour.h"
#include "ocean/ship/TankFillAnimation.h"

namespace ocean {

void RegisterShipTankTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Global();
    // The keys are bare class names, while RegisterShipTypes puts "ocean." in front of its own. A
    // lookup has to use the spelling given here, so changing a key affects whoever asks for it by
    // name.
    r.Register<ShipTankManager>("ShipTankManager");
    r.Register<DrillingManager>("DrillingManager");
    r.Register<OilTracerSensor>("OilTracerSensor");
    r.Register<DrillPositionManager>("DrillPositionManager");
    r.Register<DrillTipSensor>("DrillTipSensor");
    r.Register<DrainFromTracerAnimation>("DrainFromTracerAnimation");
    r.Register<BoatMeshHandler>("BoatMeshHandler");
    r.Register<TankUpgradeVisual>("TankUpgradeVisual");
    r.Register<ShipUpgradeBehaviour>("ShipUpgradeBehaviour");
    r.Register<TankFillAnimation>("TankFillAnimation");
    r.Register<TankVisualManager>("TankVisualManager");
    r.Register<DrillAnimationSceneSettings>("DrillAnimationSceneSettings");
}

}  // namespace ocean
