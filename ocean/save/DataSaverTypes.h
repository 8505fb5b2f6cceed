#pragma once

#include "engine/reflect/Reflector.h"

namespace ocean {

/// The kind of a saved record. Stored as its number inside the record; its value name is
/// also the storage key of the kind-keyed saves, so names and numbers never change.
enum class DataSaverTypes : int {
    WareHouseData = 0,
    WareHouseUpgradeData = 1,
    ListOfMissions = 2,
    PlayerData = 3,
    DailyRewards = 4,
    CollectedFishes = 5,
};

}  // namespace ocean

ENGINE_REFLECT_ENUM(ocean::DataSaverTypes, "DataSaverTypes", {0, "WareHouseData"}, {1, "WareHouseUpgradeData"},
                    {2, "ListOfMissions"}, {3, "PlayerData"}, {4, "DailyRewards"}, {5, "CollectedFishes"});
