/*
 * Checks a clock that reads the time from the Date header of an HTTP answer, and the settings that
 * supply its address. A local server offers one route for each kind of answer, and each case
 * configures the clock, asks it and compares the result with one fixed moment. The asynchronous
 * form delivers its answer through the world's main thread queue, so its tests must step frames;
 * the blocking form needs no world. The settings tests write small JSON files to a temporary
 * folder and load them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "framework/startup/NetworkSettings.h"
#include "framework/startup/QV_InternetTime.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestLog.h"

namespace Quorvel::Utility {
namespace {

using namespace std::chrono;

// 27 December 2026, 14:03:49 UTC.
const system_clock::time_point ServerTime = sys_days{year{2026} / 12 / 27} + hours{14} + minutes{3} + seconds{49};

// The Date header each "/date/<n>" answers with.
const std::vector<std::string> Dates = {
    "Sun, 27 Dec 2026 14:03:49 GMT",   // IMF-fixdate
    "Sunday, 27-Dec-26 14:03:49 GMT",  // RFC 850
    "Sun Dec 27 14:03:49 2026",        // asctime
    "yesterday at noon",
    "Sun, 32 Dec 2026 14:03:49 GMT",
    "2026-12-27T14:03:49Z",
    "Sun, 27 Dec 2026 14:03:49",
};

// "/stall" holds its connection until the server goes.
class LoopbackServer {
public:
    LoopbackServer() {
        httplib::Server& server = http.server();
        server.Get(R"(/date/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            // The number in the path selects the header text, so a new date format needs only an
            // entry in Dates and a case that asks for its index.
            res.set_header("Date", Dates.at(std::stoul(req.matches[1])));
            res.set_content("ok", "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_header("Date", Dates[0]);
        });
        server.Get("/nodate",
                   [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
        server.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            http.WaitForRelease();
            res.set_header("Date", Dates[0]);
        });
        // Started last, so that each route exists before the first request can arrive.
        http.Start();
    }
    std::string Url(const std::string& path) const { return http.Url(path); }

private:
    engine::test::LoopbackHttpServer http;
};

int RefusedPort() { return engine::test::RefusedLoopbackPort(); }

// The configuration is static. Resetting it in the destructor also covers a test that leaves early
// through a failed ASSERT.
struct Configured {
    explicit Configured(QV_InternetTime::Settings settings) { QV_InternetTime::Configure(std::move(settings)); }
    ~Configured() { QV_InternetTime::ResetConfiguration(); }
};

// Frames run on the fake clock while the answer is on its way; between frames the thread
// only yields, and a bound of real time keeps a lost answer from hanging the test.
std::optional<InternetTimeResult> Fetch(engine::World& world, bool& answeredInsideTheCall) {
    std::optional<InternetTimeResult> result;
    QV_InternetTime::GetCurrentTimeAsync(world, [&](const InternetTimeResult& r) { result = r; });
    // Read before any frame has run, which tells an answer given inside the call from one
    // delivered later.
    answeredInsideTheCall = result.has_value();
    const auto giveUp = steady_clock::now() + seconds(20);
    while (!result && steady_clock::now() < giveUp) {
        // A frame runs only when something is queued for the main thread. The fake clock therefore
        // does not race ahead while the request is still on its way.
        if (world.mainThreadQueue().Pending() > 0)
            world.Step(1.0 / 60.0);
        else
            std::this_thread::yield();
    }
    return result;
}

TEST(QV_InternetTime, AnswersFromALoopbackServer) {
    LoopbackServer server;
    struct Case {
        const char* name;
        std::string url;
        double totalTimeout;
        bool success;
    };
    // Success depends on a readable Date header and not on the status, so the 404 row succeeds.
    // The first three rows write the same moment in the three HTTP date forms. The stalled route
    // gets 0.3 s in place of 10, so that the case ends soon by its time-out.
    const Case cases[] = {
        {"IMF-fixdate", server.Url("/date/0"), 10, true},
        {"RFC 850 form", server.Url("/date/1"), 10, true},
        {"asctime form", server.Url("/date/2"), 10, true},
        {"404 with a Date header", server.Url("/missing"), 10, true},
        {"no Date header", server.Url("/nodate"), 10, false},
        {"refused", "http://127.0.0.1:" + std::to_string(RefusedPort()) + "/", 10, false},
        {"stalled past a short time-out", server.Url("/stall"), 0.3, false},
        {"malformed: words", server.Url("/date/3"), 10, false},
        {"malformed: a day that does not exist", server.Url("/date/4"), 10, false},
        {"malformed: ISO 8601 is not an HTTP date", server.Url("/date/5"), 10, false},
        {"malformed: no zone", server.Url("/date/6"), 10, false},
        {"no address configured", "", 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::test::LogCapture log;
        // Declared before the world, so it is destroyed after it and the configuration holds for
        // as long as the world exists.
        Configured configured({c.url, 5.0, c.totalTimeout});
        engine::World world;
        // Starts as true, so the check below passes only if Fetch has really written false.
        bool answeredInsideTheCall = true;
        std::optional<InternetTimeResult> result = Fetch(world, answeredInsideTheCall);
        EXPECT_FALSE(answeredInsideTheCall);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->success, c.success);
        EXPECT_EQ(result->time, c.success ? ServerTime : QV_InternetTime::ZeroTime);
        // The message is built only when the check fails, and then there is at least one line, so
        // front() has something to return.
        EXPECT_TRUE(log.lines().empty()) << "a failure is never logged: " << log.lines().front().text;
    }
}

TEST(QV_InternetTime, TheBlockingFormWaitsForTheSameAnswer) {
    LoopbackServer server;
    {
        Configured configured({server.Url("/date/0")});
        system_clock::time_point time;
        EXPECT_TRUE(QV_InternetTime::GetCurrentTime(time));
        EXPECT_EQ(time, ServerTime);
    }
    {
        Configured configured({server.Url("/nodate")});
        // Preset to a real time, so the check shows that a failed call overwrites the caller's
        // value with ZeroTime.
        system_clock::time_point time = ServerTime;
        EXPECT_FALSE(QV_InternetTime::GetCurrentTime(time));
        EXPECT_EQ(time, QV_InternetTime::ZeroTime);
    }
}

TEST(NetworkSettings, TheAddressComesFromTheConfigFolderAndMustBeHttps) {
    struct Case {
        const char* name;
        const char* json;  // nullptr: no file
        const char* address;
        bool warned;
    };
    const Case cases[] = {
        {"an https address", R"({"internetTimeUrl": "https://time.example.org/"})", "https://time.example.org/", false},
        {"plain http is refused", R"({"internetTimeUrl": "http://time.example.org/"})", "", true},
        {"not a string", R"({"internetTimeUrl": 5})", "", true},
        {"malformed JSON", R"({"internetTimeUrl": )", "", true},
        {"no file", nullptr, "", true},
    };
    // The process id in the folder name keeps test runs in parallel processes from deleting each
    // other's files.
    const auto root = std::filesystem::temp_directory_path() / ("network-settings-" + std::to_string(getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::test::LogCapture log;
        // Without this the file of the previous case would still be there when the case with no
        // file runs.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "config");
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before Load reads it.
        if (c.json) std::ofstream(root / "config" / "network.json") << c.json;
        // Each rejected or missing setting yields an empty address together with a warning. The
        // clock treats an empty address as a failed request, as its own cases show.
        EXPECT_EQ(NetworkSettings::Load(root).internetTimeUrl, c.address);
        EXPECT_EQ(!log.warnings().empty(), c.warned);
    }
    std::filesystem::remove_all(root);
}

TEST(NetworkSettings, TheShippedContentNamesAnHttpsAddress) {
    engine::test::LogCapture log;
    const std::string address =
        NetworkSettings::Load(std::filesystem::path(OFFSHORE_SOURCE_DIR) / "content").internetTimeUrl;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. It leaves the rest of the address free to change.
    EXPECT_EQ(address.rfind("https://", 0), 0u);
    EXPECT_TRUE(log.warnings().empty());
}

}  // namespace
}  // namespace Quorvel::Utility
