/*
 * Registers the selling types twice, then looks up nine names in the global registry and expects a
 * creator for each and no logged error.
 */
#include <gtest/gtest.h>

#include "engine/reflect/TypeRegistry.h"
#include "ocean/selling/SellingTypeRegistration.h"
#include "tests/support/TestLog.h"

namespace ocean {
namespace {

TEST(SellingTypeRegistration, EveryTypeIsFoundByItsNameAndASecondCallIsHarmless) {
    // Capturing starts before the first registration, so an error about a name registered twice
    // would be noticed at the end.
    engine::test::LogCapture log;
    RegisterSellingTypes();
    RegisterSellingTypes();
    const char* names[] = {"ShipSellManager", "RefineryManager",      "SellMoneyBuilding",
                           "SellManager",     "SpawnerCollectables",  "ShipRefineryManager",
                           "SellFX",          "ShipAnimationManager", "RefineryShipAnimation"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const engine::TypeInfo* info = engine::TypeRegistry::Global().Find(name);
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->create);
    }
    EXPECT_TRUE(log.errors().empty());
}

}  // namespace
}  // namespace ocean
