#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/mainroad/GameProcess.h"
#include "tests/e2e/mainroad/MainRoadSave.h"

namespace {

namespace fs = std::filesystem;
using e2e::GameProcess;

/// Game seconds between two flushes of the save at most, and one frame of slack for the frame
/// that runs the flush.
constexpr double FlushSeconds = 0.25;
constexpr double FrameSeconds = 1.0 / 60.0;

struct Observation {
    float tank = 0.0f;
    float slick = 0.0f;
};

std::string Script(const std::string& name) { return std::string(OFFSHORE_MAINROAD_DIR) + "/scripts/" + name; }

// The drilling is watched from outside through the save itself, the only thing a crash
// leaves; the process is killed while the tank is half full, with no quit hooks and no last
// flush.
TEST(MainRoadCrash, KilledMidDrillLosesAtMostTheLastFlushAndCreatesNothing) {
    const e2e::MainRoadContent content = e2e::ReadMainRoadContent();
    ASSERT_FALSE(content.shipDataId.empty());
    ASSERT_GT(content.shipCapacity, 0.0f);
    ASSERT_GT(content.firstSlickAmount, content.shipCapacity) << "the first slick must fill the tank";
    const double drillRate = content.shipCapacity / content.drillSeconds;

    fs::path data = e2e::FreshFolder("crash");
    std::vector<std::string> args = GameProcess::HeadlessArgs(data);
    args.insert(args.end(), {"--fresh", "--script", Script("drill.script"), "--seconds", "600"});
    GameProcess game;
    ASSERT_TRUE(game.Start(args, data / "crashed.log"));

    std::vector<Observation> seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Reading only once the game has opened and emptied its save, so the reads never hold
    // the file while the game sets it up.
    while (std::chrono::steady_clock::now() < deadline &&
           e2e::ReadLog(data / "crashed.log").find("Playing scene") == std::string::npos) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    while (std::chrono::steady_clock::now() < deadline) {
        auto save = e2e::ReadSave(data);
        std::optional<float> tank = e2e::SavedTankAmount(save, content.shipDataId);
        std::optional<double> slick = e2e::SavedNumber(save, content.firstSlickId);
        if (tank && slick && (seen.empty() || seen.back().tank != *tank)) {
            seen.push_back({*tank, static_cast<float>(*slick)});
        }
        if (tank && *tank > 0.5f * content.shipCapacity) break;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    game.Kill();
    ASSERT_EQ(game.Wait(), -SIGKILL) << e2e::ReadLog(data / "crashed.log");
    ASSERT_GE(seen.size(), 2u) << "the drilling never reached the save";

    auto crashed = e2e::ReadSave(data);
    std::optional<float> tank = e2e::SavedTankAmount(crashed, content.shipDataId);
    std::optional<double> slick = e2e::SavedNumber(crashed, content.firstSlickId);
    ASSERT_TRUE(tank && slick);
    // Mid-drill, and nothing that was already saved went missing.
    EXPECT_LT(*tank, content.shipCapacity);
    EXPECT_GE(*tank, seen.back().tank);
    // Tank and slick are flushed together: what the tank holds is exactly what the slick lost.
    EXPECT_NEAR(*tank + *slick, content.firstSlickAmount, 1e-3);
    // Flushes come at least every quarter second while drilling, so a crash can cost no more.
    float smallestStep = content.shipCapacity;
    for (size_t i = 1; i < seen.size(); ++i) {
        if (seen[i - 1].tank > 0.0f) smallestStep = std::min(smallestStep, seen[i].tank - seen[i - 1].tank);
    }
    EXPECT_LE(smallestStep, drillRate * (FlushSeconds + 2 * FrameSeconds));
    // Nothing was sold, so no money came from nowhere.
    EXPECT_EQ(e2e::SavedNumber(crashed, content.moneyKey).value_or(0.0), 0.0);
    const e2e::ShipPosition shipAtCrash = e2e::SavedShipPosition(crashed);
    ASSERT_TRUE(shipAtCrash.saved);
    // The sail to the slick survived the crash too: the ship is not back at its start.
    EXPECT_GT(std::hypot(shipAtCrash.x - content.startX, shipAtCrash.z - content.startZ), 3.0f);

    // The restart goes on from the save: the ship where it was, on the slick, and drilling on
    // from what the tank held, with the sum of tank and slick unchanged.
    ASSERT_EQ(GameProcess::Run(
                  [&] {
                      std::vector<std::string> again = GameProcess::HeadlessArgs(data);
                      again.insert(again.end(), {"--seconds", "2"});
                      return again;
                  }(),
                  data / "restart.log"),
              0)
        << e2e::ReadLog(data / "restart.log");
    auto restarted = e2e::ReadSave(data);
    std::optional<float> tankAfter = e2e::SavedTankAmount(restarted, content.shipDataId);
    std::optional<double> slickAfter = e2e::SavedNumber(restarted, content.firstSlickId);
    ASSERT_TRUE(tankAfter && slickAfter);
    EXPECT_GT(*tankAfter, *tank);
    EXPECT_NEAR(*tankAfter + *slickAfter, content.firstSlickAmount, 1e-3);
    const e2e::ShipPosition shipAfter = e2e::SavedShipPosition(restarted);
    EXPECT_FLOAT_EQ(shipAfter.x, shipAtCrash.x);
    EXPECT_FLOAT_EQ(shipAfter.z, shipAtCrash.z);
    if (!HasFailure()) fs::remove_all(data);
}

}  // namespace
