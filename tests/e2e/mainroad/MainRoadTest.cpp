#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/e2e/mainroad/GameProcess.h"
#include "tests/e2e/mainroad/MainRoadSave.h"

namespace {

namespace fs = std::filesystem;
using e2e::GameProcess;

/// Where the layout puts the ship at the start of a fresh game.
constexpr float StartX = 15.0f;
constexpr float StartZ = 12.0f;

std::string Script(const std::string& name) { return std::string(OFFSHORE_MAINROAD_DIR) + "/scripts/" + name; }

struct Position {
    bool saved = false;
    float x = 0.0f;
    float z = 0.0f;
};

Position SavedShipPosition(const fs::path& dataDir) {
    Position p;
    auto save = e2e::ReadSave(dataDir);
    auto it = save.find("PlayerData");
    if (it == save.end()) return p;
    nlohmann::json record = nlohmann::json::parse(it->second.text, nullptr, false);
    if (!record.is_object() || !record.contains("playerPositionX") || !record.contains("playerPositionZ")) return p;
    p.saved = true;
    p.x = record["playerPositionX"].get<float>();
    p.z = record["playerPositionZ"].get<float>();
    return p;
}

int Play(const fs::path& dataDir, const std::string& name, std::vector<std::string> extra) {
    std::vector<std::string> args = GameProcess::HeadlessArgs(dataDir);
    args.insert(args.end(), extra.begin(), extra.end());
    return GameProcess::Run(args, dataDir / (name + ".log"));
}

TEST(MainRoad, ScriptedDragSailsTheShipAndARestartPutsItBackWhereItWas) {
    fs::path data = e2e::FreshFolder("sail");
    ASSERT_EQ(Play(data, "first", {"--fresh", "--script", Script("sail.script"), "--seconds", "3"}), 0)
        << e2e::ReadLog(data / "first.log");
    Position sailed = SavedShipPosition(data);
    ASSERT_TRUE(sailed.saved) << e2e::ReadLog(data / "first.log");
    // Up and to the left on the screen is toward -x and +z on the water.
    EXPECT_LT(sailed.x, StartX - 3.0f);
    EXPECT_GT(sailed.z, StartZ + 1.5f);

    ASSERT_EQ(Play(data, "restart", {"--seconds", "1"}), 0) << e2e::ReadLog(data / "restart.log");
    Position restarted = SavedShipPosition(data);
    ASSERT_TRUE(restarted.saved);
    EXPECT_FLOAT_EQ(restarted.x, sailed.x);
    EXPECT_FLOAT_EQ(restarted.z, sailed.z);
    if (!HasFailure()) fs::remove_all(data);
}

// The road of the game: from a fresh folder the scripted drags sail to a slick, the drill fills
// the tank, the ship sails onto the refinery's sell area and sells the tank; everything is
// read back from the save the program leaves.
TEST(MainRoad, DrillsATankFullSellsItAndARestartKeepsMoneyShipAndSlick) {
    const e2e::MainRoadContent content = e2e::ReadMainRoadContent();
    ASSERT_FALSE(content.shipDataId.empty());
    ASSERT_GT(content.oilPrice, 0.0f);
    ASSERT_GT(content.firstSlickAmount, content.shipCapacity) << "the first slick must fill the tank";

    fs::path data = e2e::FreshFolder("road");
    ASSERT_EQ(Play(data, "road", {"--fresh", "--script", Script("mainroad.script"), "--seconds", "18"}), 0)
        << e2e::ReadLog(data / "road.log");
    auto sold = e2e::ReadSave(data);
    // The tank was full when the sale began, so the whole-number amount is the capacity's.
    const double expectedMoney = content.oilPrice * std::floor(content.shipCapacity);
    EXPECT_DOUBLE_EQ(e2e::SavedNumber(sold, content.moneyKey).value_or(-1), expectedMoney)
        << e2e::ReadLog(data / "road.log");
    EXPECT_FLOAT_EQ(e2e::SavedTankAmount(sold, content.shipDataId).value_or(-1), 0.0f);
    EXPECT_EQ(e2e::SavedNumber(sold, "ShipTankFull").value_or(-1), 0);
    const double slickRest = e2e::SavedNumber(sold, content.firstSlickId).value_or(-1);
    // The drill took the capacity but for the last few units the full tank snapped up.
    EXPECT_GE(slickRest, content.firstSlickAmount - content.shipCapacity - 1e-2);
    EXPECT_LE(slickRest, content.firstSlickAmount - content.shipCapacity + 3.0 + 1e-2);
    const e2e::ShipPosition atRefinery = e2e::SavedShipPosition(sold);
    ASSERT_TRUE(atRefinery.saved);

    ASSERT_EQ(Play(data, "restart", {"--seconds", "1"}), 0) << e2e::ReadLog(data / "restart.log");
    auto restarted = e2e::ReadSave(data);
    EXPECT_DOUBLE_EQ(e2e::SavedNumber(restarted, content.moneyKey).value_or(-1), expectedMoney);
    EXPECT_DOUBLE_EQ(e2e::SavedNumber(restarted, content.firstSlickId).value_or(-1), slickRest);
    const e2e::ShipPosition afterRestart = e2e::SavedShipPosition(restarted);
    EXPECT_FLOAT_EQ(afterRestart.x, atRefinery.x);
    EXPECT_FLOAT_EQ(afterRestart.z, atRefinery.z);

    // Sailing back shows the slick kept its rest: the drill takes exactly what was left.
    ASSERT_EQ(Play(data, "back", {"--script", Script("back-to-slick.script"), "--seconds", "10"}), 0)
        << e2e::ReadLog(data / "back.log");
    auto drained = e2e::ReadSave(data);
    EXPECT_NEAR(e2e::SavedTankAmount(drained, content.shipDataId).value_or(-1), slickRest, 1e-3);
    EXPECT_NEAR(e2e::SavedNumber(drained, content.firstSlickId).value_or(0), 0.0, 1e-3);
    EXPECT_DOUBLE_EQ(e2e::SavedNumber(drained, content.moneyKey).value_or(-1), expectedMoney);
    if (!HasFailure()) fs::remove_all(data);
}

}  // namespace
