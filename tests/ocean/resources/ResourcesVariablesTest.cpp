/*
 * Tests the resource data that the rest of the resource code builds on: the names of the resource
 * types, lookups in the registry, the mapping to unlock materials and the conversion of amounts to
 * whole numbers. The last two tests register the types and then load a registry from content
 * files, where the entries refer to types and enum values by name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/content/AssetRegistry.h"
#include "engine/content/ContentReport.h"
#include "engine/core/World.h"
#include "engine/events/EventKinds.h"
#include "engine/reflect/TypeRegistry.h"
#include "ocean/resources/EnumFactory.h"
#include "ocean/resources/ResourceTypeRegistration.h"
#include "ocean/resources/ResourceTypes.h"
#include "ocean/resources/ResourcesVariables.h"

namespace ocean {
namespace {

TEST(ResourceType, ValueNamesAreTheSavedKeyNames) {
    // The position in this list is the expected numeric value, so Oil is 0 and SpeedUpShip is 13.
    // Reordering or renaming a value fails here, which protects saves that use these names as
    // keys.
    const std::vector<const char*> names = {"Oil",
                                            "Gas",
                                            "Plastic",
                                            "Asphalt",
                                            "Platforms",
                                            "PlatformsLevel2",
                                            "PlatformsLevel3",
                                            "LastUnlockedZonePlatforms",
                                            "Refineries",
                                            "TerrainsCount",
                                            "ShipUpgradeLevel",
                                            "Batteries",
                                            "InfiniteTank",
                                            "SpeedUpShip"};
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(engine::EnumName(static_cast<ResourceType>(i)), names[i]);
        ResourceType back{};
        // The name has to lead back to the same value, so saved names can be read as well as
        // written.
        ASSERT_TRUE(engine::EnumFromName(names[i], back));
        EXPECT_EQ(static_cast<size_t>(back), i);
    }
    // Catches a value added to the enum but not to this list, which the loop alone would miss.
    EXPECT_EQ(engine::EnumInfoOf<ResourceType>().values.size(), names.size());
}

TEST(ResourcesVariables, EveryLookupTakesTheFirstEntryOfTheType) {
    auto first = std::make_unique<engine::SharedVariable<float>>();
    auto second = std::make_unique<engine::SharedVariable<float>>();
    ResourcesVariables registry;
    // Oil comes first so that a lookup ignoring the type is caught, and Gas appears twice so that
    // one returning the last match is caught as well.
    registry.resourceVariableDatas.resize(3);
    registry.resourceVariableDatas[0].resourceType = ResourceType::Oil;
    registry.resourceVariableDatas[1].resourceType = ResourceType::Gas;
    registry.resourceVariableDatas[1].resourceValue = first.get();
    registry.resourceVariableDatas[1].icon = "gas";
    registry.resourceVariableDatas[2].resourceType = ResourceType::Gas;
    registry.resourceVariableDatas[2].resourceValue = second.get();
    registry.resourceVariableDatas[2].icon = "gas late";

    // Asked three times, since a repeated lookup has to give the same entry as the first.
    for (int i = 0; i < 3; ++i) {
        const ResourceVariableData* gas = registry.GetResrourceData(ResourceType::Gas);
        ASSERT_NE(gas, nullptr);
        EXPECT_EQ(gas->resourceValue.Get(), first.get());
        EXPECT_EQ(gas->icon, "gas");
    }
    // A type without an entry gives null, so callers have to check before they read the data.
    EXPECT_EQ(registry.GetResrourceData(ResourceType::Plastic), nullptr);
}

TEST(EnumFactory, MaterialOfEachResourceType) {
    struct Case {
        ResourceType type;
        UnlockMaterialType material;
    };
    // Four types have no material of their own here and come out as OilResource:
    // LastUnlockedZonePlatforms, Refineries, ShipUpgradeLevel and SpeedUpShip. That result alone
    // therefore does not prove that the type was Oil.
    const std::vector<Case> cases = {
        {ResourceType::Oil, UnlockMaterialType::OilResource},
        {ResourceType::Gas, UnlockMaterialType::GasResource},
        {ResourceType::Plastic, UnlockMaterialType::PlasticResource},
        {ResourceType::Asphalt, UnlockMaterialType::AsphaltResource},
        {ResourceType::Platforms, UnlockMaterialType::Platforms},
        {ResourceType::PlatformsLevel2, UnlockMaterialType::PlatformsLevel2},
        {ResourceType::PlatformsLevel3, UnlockMaterialType::PlatformsLevel3},
        {ResourceType::LastUnlockedZonePlatforms, UnlockMaterialType::OilResource},
        {ResourceType::Refineries, UnlockMaterialType::OilResource},
        {ResourceType::TerrainsCount, UnlockMaterialType::TerrainsCount},
        {ResourceType::ShipUpgradeLevel, UnlockMaterialType::OilResource},
        {ResourceType::SpeedUpShip, UnlockMaterialType::OilResource},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.type));
        EXPECT_EQ(EnumFactory::GetMaterialResource(c.type), c.material);
    }
}

TEST(WholeAmount, TruncatesAndHoldsTheEnds) {
    constexpr int64_t Max = std::numeric_limits<int64_t>::max();
    constexpr int64_t Min = std::numeric_limits<int64_t>::min();
    struct Case {
        double amount;
        int64_t whole;
    };
    // Fractions are dropped toward zero, so -2.7 gives -2 and not -3. The value
    // 9223372036854775808 is 2^63, one more than the largest int64_t, so it is held at the
    // maximum, while -2^63 fits exactly. NaN gives 0. These cases need handling before the cast,
    // because converting a double that is out of range to an integer is undefined in C++.
    const std::vector<Case> cases = {
        {0.99, 0},
        {-2.7, -2},
        {2147483648.0, 2147483648LL},
        {3e9, 3000000000LL},
        {1e30, Max},
        {-1e30, Min},
        {9223372036854775808.0, Max},
        {-9223372036854775808.0, Min},
        {std::nan(""), 0},
        {INFINITY, Max},
        {-INFINITY, Min},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(WholeAmount(c.amount), c.whole);
    }
}

TEST(ResourceTypeRegistration, RegistersUnderFullNames) {
    RegisterResourceTypes();
    // The names include the namespace prefix, and a lookup has to use the full form.
    for (const char* name : {"ocean.ResourcesVariables", "ocean.MaterialsUiManager", "ocean.RequirementButton",
                             "ocean.ResourceDisplay", "ocean.ResourceItemUI_Resell"}) {
        SCOPED_TRACE(name);
        const engine::TypeInfo* info = engine::TypeRegistry::Global().Find(name);
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->create);
    }
}

TEST(ResourcesVariables, LoadsFromContentByValueNames) {
    // Both sets of types have to be registered before the load, because the content needs the
    // resource types as well as the variables and channels they refer to.
    RegisterResourceTypes();
    engine::RegisterEventTypes();
    engine::World world;
    auto& assets = world.GetOrAddSystem<engine::AssetRegistry>();
    engine::ContentReport report;
    // The directory macro is joined to the path by the compiler, so the build has to define it as
    // a string literal.
    assets.Load(OFFSHORE_SOURCE_DIR "/tests/ocean/resources/fixtures/registry", report);
    ASSERT_TRUE(report.ok());
    // Enabling comes after the whole folder is loaded and before any value is read. The shared
    // variable is expected to hold its 250 only then.
    assets.EnableAll();
    const auto* registry = assets.Find<ResourcesVariables>("Resources");
    ASSERT_NE(registry, nullptr);
    const ResourceVariableData* money = registry->GetResrourceData(ResourceType::Oil);
    // Each entry is checked for null before use, so a missing one ends the test with a clear
    // failure instead of a crash.
    ASSERT_NE(money, nullptr);
    EXPECT_FLOAT_EQ(money->resourceValue->Value(), 250.0f);
    EXPECT_EQ(money->requestAddEvent->replayBufferSize, 0) << "grants are commands, never replayed";
    EXPECT_EQ(money->highResolution, "money large");
    const ResourceVariableData* platforms = registry->GetResrourceData(ResourceType::Platforms);
    ASSERT_NE(platforms, nullptr);
    EXPECT_TRUE(platforms->isAction);
    ASSERT_EQ(registry->buildingsVariableData.size(), 1u);
    EXPECT_EQ(registry->buildingsVariableData[0].buildingsType, BuildingsType::Warehouse);
}

}  // namespace
}  // namespace ocean
