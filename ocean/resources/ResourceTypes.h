#pragma once

#include <cstdint>

#include "engine/reflect/Reflector.h"

namespace ocean {

/// Everything the economy counts. The value names are part of saved keys: never rename them.
enum class ResourceType {
    Oil = 0,
    Gas = 1,
    Plastic = 2,
    Asphalt = 3,
    Platforms = 4,
    PlatformsLevel2 = 5,
    PlatformsLevel3 = 6,
    LastUnlockedZonePlatforms = 7,
    Refineries = 8,
    TerrainsCount = 9,
    ShipUpgradeLevel = 10,
    Batteries = 11,
    InfiniteTank = 12,
    SpeedUpShip = 13,
};

enum class BuildingsType {
    SellMoneyBuilding = 0,
    SellGasBuilding = 1,
    SellPlasticBuilding = 2,
    SellAsphaltBuilding = 3,
    Warehouse = 4,
    Platform = 5,
};

/// The materials and icons of unlock visuals.
enum class UnlockMaterialType {
    GasBuilding = 0,
    PlasticBuilding = 1,
    AsphaltBuilding = 2,
    Platforms = 3,
    PlatformsLevel2 = 4,
    PlatformsLevel3 = 5,
    Refineries = 6,
    TerrainsCount = 7,
    Helper1 = 8,
    Helper2 = 9,
    Helper3 = 10,
    Helper4 = 11,
    Helper5 = 12,
    Helper6 = 13,
    Helper7 = 14,
    Helper8 = 15,
    OilResource = 16,
    GasResource = 17,
    PlasticResource = 18,
    AsphaltResource = 19,
};

/// One cost, requirement or reward.
struct ResourcesToUnLockData {
    ResourceType resourceType = ResourceType::Oil;
    float resourceCount = 0.0f;

    void Reflect(engine::Reflector& r) {
        r.Field("resourceType", resourceType);
        r.Field("resourceCount", resourceCount);
    }
};

/// A requirement paid in parts: how much of it is paid already.
struct ResourcesToUnLockDataValue : ResourcesToUnLockData {
    float currentResourceValue = 0.0f;

    void Reflect(engine::Reflector& r) {
        ResourcesToUnLockData::Reflect(r);
        r.Field("currentResourceValue", currentResourceValue);
    }
};

/// An amount cut to a whole number for display: truncated towards zero, held inside the
/// 64-bit range, and 0 for not-a-number.
int64_t WholeAmount(double amount);

}  // namespace ocean

ENGINE_REFLECT_ENUM(ocean::ResourceType, "ocean.ResourceType", {0, "Oil"}, {1, "Gas"}, {2, "Plastic"}, {3, "Asphalt"},
                    {4, "Platforms"}, {5, "PlatformsLevel2"}, {6, "PlatformsLevel3"}, {7, "LastUnlockedZonePlatforms"},
                    {8, "Refineries"}, {9, "TerrainsCount"}, {10, "ShipUpgradeLevel"}, {11, "Batteries"},
                    {12, "InfiniteTank"}, {13, "SpeedUpShip"});
ENGINE_REFLECT_ENUM(ocean::BuildingsType, "ocean.BuildingsType", {0, "SellMoneyBuilding"}, {1, "SellGasBuilding"},
                    {2, "SellPlasticBuilding"}, {3, "SellAsphaltBuilding"}, {4, "Warehouse"}, {5, "Platform"});
ENGINE_REFLECT_ENUM(ocean::UnlockMaterialType, "ocean.UnlockMaterialType", {0, "GasBuilding"}, {1, "PlasticBuilding"},
                    {2, "AsphaltBuilding"}, {3, "Platforms"}, {4, "PlatformsLevel2"}, {5, "PlatformsLevel3"},
                    {6, "Refineries"}, {7, "TerrainsCount"}, {8, "Helper1"}, {9, "Helper2"}, {10, "Helper3"},
                    {11, "Helper4"}, {12, "Helper5"}, {13, "Helper6"}, {14, "Helper7"}, {15, "Helper8"},
                    {16, "OilResource"}, {17, "GasResource"}, {18, "PlasticResource"}, {19, "AsphaltResource"});
