/*
 * Checks that the oil and ship tank component types can be looked up by name in the global type
 * registry, and that the content rule for the slick display rejects a share it cannot work with.
 * The first test runs both registration functions twice and then queries the registry. The second
 * builds a display for each case and passes it through the content rules into a report.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/content/ContentReport.h"
#include "engine/content/ContentRules.h"
#include "engine/reflect/TypeRegistry.h"
#include "ocean/oil/OilTracerFillAmount.h"
#include "ocean/oil/OilTracerManager.h"
#include "ocean/oil/OilTypeRegistration.h"
#include "ocean/ship/ShipTankManager.h"
#include "ocean/ship/ShipTankTypeRegistration.h"
#include "tests/support/TestLog.h"

namespace ocean {
namespace {

TEST(OilTypeRegistration, EveryTypeIsFoundByItsNameAndASecondCallIsHarmless) {
    // Capturing starts before the first registration, so an error logged by either repeated call
    // is still seen at the end.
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
        // A missing type ends the test here, because the next line reads through the pointer.
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->create);
    }
    EXPECT_EQ(engine::TypeRegistry::Global().Find<OilTracerManager>()->fullName, "OilTracerManager");
    EXPECT_EQ(engine::TypeRegistry::Global().Find<ShipTankManager>()->fullName, "ShipTankManager");
    EXPECT_TRUE(log.errors().empty());
}

TEST(OilTypeRegistration, ASlickDisplayEndingByShareNeedsAShareAboveZero) {
    RegisterOilTypes();
    struct Case {
        const char* name;
        bool usePercentageText;
        float share;
        bool ok;
    };
    // With the percentage on, 0.8 passes while 0 and 1.5 fail. The last case repeats the share of
    // 0 with the percentage off and passes, so the flag decides whether the share matters.
    const Case cases[] = {{"a share of 0.8", true, 0.8f, true},
                          {"a share of 0 divides by zero", true, 0.0f, false},
                          {"more than the whole slick", true, 1.5f, false},
                          {"without the percentage the share is not read", false, 0.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OilTracerFillAmount display;
        display.usePercentageText = c.usePercentageText;
        display.percentageToDestory.value = c.share;
        // Each case gets its own report, so the failure for a share of 0 cannot carry over into
        // the next case.
        engine::ContentReport report(false);
        std::map<std::string, std::string> claims;
        engine::ContentCheck check(report, "templates/OilSlick.json", "/children/0/components/0", claims, true);
        engine::ContentRules::Check(display, check);
        EXPECT_EQ(report.ok(), c.ok);
    }
}

}  // namespace
}  // namespace ocean
