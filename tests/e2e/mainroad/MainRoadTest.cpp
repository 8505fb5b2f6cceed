#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/e2e/mainroad/GameProcess.h"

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

}  // namespace
