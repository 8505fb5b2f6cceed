/*
 * Checks the text handling and level filter of Log, and the queue that brings work from other
 * threads to the frame loop. Log tests compare strings directly or read what a LogCapture
 * collected; queue tests post closures and count how many ran after a Step or a Drain.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/support/TestLog.h"

namespace engine {
namespace {

TEST(Log, StripsRichTextTagsOnly) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Only known tags are removed, with or without a closing partner. Other angle brackets stay,
    // including a lone "<" at the end of the text.
    const Case cases[] = {
        {"<color=#ff0000>QV_ADS: </color>shown", "QV_ADS: shown"},
        {"<b>bold</b> and <size=12>big</size>", "bold and big"},
        {"a < b and c > d", "a < b and c > d"},
        {"<notatag>kept</notatag>", "<notatag>kept</notatag>"},
        {"<color=yellow>unclosed", "unclosed"},
        {"<", "<"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Log::StripRichText(c.in), c.out);
    }
}

TEST(Log, SinksReceiveTheOriginalTextAtOrAboveTheMinimum) {
    test::LogCapture log;
    Log::SetMinimumLevel(LogLevel::Warning);
    Log::Info("dropped");
    Log::Warning("<color=red>kept</color>");
    Log::Error("error");
    ASSERT_EQ(log.lines().size(), 2u);
    // Tags are still there, so sinks get the text unstripped.
    EXPECT_EQ(log.lines()[0].text, "<color=red>kept</color>");
    EXPECT_EQ(log.errors(), std::vector<std::string>{"error"});
}

TEST(MainThreadQueue, WorkPostedFromOtherThreadsRunsAtTheStartOfTheNextFrame) {
    World w;
    std::atomic<int> posted{0};
    int ran = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 100; ++i) {
                // ran can be a plain int because the closures run later, inside Step on this
                // thread, after the joins.
                w.mainThreadQueue().Post([&] { ++ran; });
                ++posted;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(ran, 0);
    w.Step(0.016);
    EXPECT_EQ(ran, 400);
}

TEST(MainThreadQueue, WorkQueuedWhileDrainingWaitsForTheNextDrain) {
    MainThreadQueue q;
    int order = 0;
    q.Post([&] {
        order = 1;
        q.Post([&] { order = 2; });
    });
    EXPECT_EQ(q.Drain(), 1u);
    EXPECT_EQ(order, 1);
    // The inner closure was left for this second call; the first Drain counted only its own item.
    EXPECT_EQ(q.Drain(), 1u);
    EXPECT_EQ(order, 2);
}

}  // namespace
}  // namespace engine
