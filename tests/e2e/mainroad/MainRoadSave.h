#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "tests/e2e/mainroad/GameProcess.h"

namespace e2e {

/// The save ids and balance values the main road is authored with, read from the content so
/// that tuning the content never needs a change here.
struct MainRoadContent {
    std::string shipDataId;
    std::string firstSlickId;
    float shipCapacity = 0.0f;
    float firstSlickAmount = 0.0f;
    float oilPrice = 0.0f;
    float drillSeconds = 0.0f;
    std::string moneyKey;
    float startX = 0.0f;
    float startZ = 0.0f;
};

/// Reads the values from content/layout/Main.json and content/assets/; an empty
/// shipDataId says they could not be read.
MainRoadContent ReadMainRoadContent();

struct ShipPosition {
    bool saved = false;
    float x = 0.0f;
    float z = 0.0f;
};

/// The ship's x and z in the "PlayerData" record.
ShipPosition SavedShipPosition(const std::map<std::string, SavedValue>& save);

/// The oil in the ship's tank as its component record holds it under the ship's id.
std::optional<float> SavedTankAmount(const std::map<std::string, SavedValue>& save, const std::string& shipDataId);

}  // namespace e2e
