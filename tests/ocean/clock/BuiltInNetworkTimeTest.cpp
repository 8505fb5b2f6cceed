#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "framework/startup/QV_InternetTime.h"
#include "ocean/clock/InternetTimeManager.h"
#include "tests/ocean/save/TestRun.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestLog.h"

namespace ocean {
namespace {

using namespace std::chrono;
using Quorvel::Utility::QV_InternetTime;

// An HTTP server on 127.0.0.1 whose responses carry a fixed Date header.
class DateServer {
public:
    DateServer() {
        http.server().Get("/", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Date", "Sun, 27 Dec 2026 14:03:49 GMT");
            res.set_content("ok", "text/plain");
        });
        http.Start();
    }
    std::string Url() const { return http.Url("/"); }

private:
    engine::test::LoopbackHttpServer http;
};

/// The built-in request, pointed at `url`, for the life of the object.
struct BuiltInRequestAt {
    explicit BuiltInRequestAt(const std::string& url) {
        QV_InternetTime::Configure({url, 5.0, 10.0});
        InternetTimeManager::ResetNetworkTimeRequest();
    }
    ~BuiltInRequestAt() {
        InternetTimeManager::SetNetworkTimeRequest({});
        QV_InternetTime::ResetConfiguration();
    }
};

// Frames run on the fake clock while the answer is on its way; between frames the thread
// only yields, and a bound of real time keeps a lost answer from hanging the test.
void RunUntilAnswered(test::TestRun& run, const engine::test::LogCapture& log, InternetTimeManager& manager) {
    const auto giveUp = steady_clock::now() + seconds(20);
    while (!manager.isInitalized && !log.Contains("no network time") && steady_clock::now() < giveUp) {
        if (run.world.mainThreadQueue().Pending() > 0)
            run.world.Step(0.25);
        else
            std::this_thread::yield();
    }
}

TEST(BuiltInNetworkTime, TheGameClockTakesTheServersDate) {
    DateServer server;
    BuiltInRequestAt request(server.Url());
    engine::test::LogCapture log;
    test::TestRun run;
    InternetTimeManager& manager = *InternetTimeManager::Instance();
    EXPECT_FALSE(manager.isInitalized);
    RunUntilAnswered(run, log, manager);
    ASSERT_TRUE(manager.isInitalized);
    const UtcTime serverTime = sys_days{year{2026} / 12 / 27} + hours{14} + minutes{3} + seconds{49};
    EXPECT_EQ(manager.timeNow(), serverTime);
    run.world.Step(0.5);
    EXPECT_EQ(manager.timeNow(), serverTime + milliseconds(500));
}

TEST(BuiltInNetworkTime, NoAddressLeavesTheDeviceClock) {
    BuiltInRequestAt request("");
    engine::test::LogCapture log;
    test::TestRun run;
    InternetTimeManager& manager = *InternetTimeManager::Instance();
    RunUntilAnswered(run, log, manager);
    EXPECT_TRUE(log.Contains("no network time", engine::LogLevel::Info));
    EXPECT_FALSE(manager.isInitalized);
    EXPECT_EQ(manager.timeNow(), run.world.clock().UtcNow());
}

}  // namespace
}  // namespace ocean
