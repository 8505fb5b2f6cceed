#include <gtest/gtest.h>

#include "engine/reflect/TypeRegistry.h"
#include "ocean/oil/OilTracerManager.h"
#include "ocean/oil/OilTypeRegistration.h"
#include "ocean/ship/ShipTankManager.h"
#include "ocean/ship/ShipTankTypeRegistration.h"
#include "tests/support/TestLog.h"

namespace ocean {
namespace {

TEST(OilTypeRegistration, EveryTypeIsFoundByItsNameAndASecondCallIsHarmless) {
    engine::test::LogCapture log;
    RegisterOilTypes();
    RegisterShipTankTypes();
    RegisterOilTypes();
    RegisterShipTankTypes();
    const char* names[] = {"OilAreaBase",          "OilTracerManager",  "OilTracerFillAmount",
                           "ShipTankManager",      "DrillingManager",   "OilTracerSensor",
                           "DrillPositionManager", "DrillTipSensor",    "DrainFromTracerAnimation",
                           "BoatMeshHandler",      "TankUpgradeVisual", "ShipUpgradeBehaviour",
                           "TankFillAnimation",    "TankVisualManager", "DrillAnimationSceneSettings"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const engine::TypeInfo* info = engine::TypeRegistry::Global().Find(name);
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->create);
    }
    EXPECT_EQ(engine::TypeRegistry::Global().Find<OilTracerManager>()->fullName, "OilTracerManager");
    EXPECT_EQ(engine::TypeRegistry::Global().Find<ShipTankManager>()->fullName, "ShipTankManager");
    EXPECT_TRUE(log.errors().empty());
}

}  // namespace
}  // namespace ocean
