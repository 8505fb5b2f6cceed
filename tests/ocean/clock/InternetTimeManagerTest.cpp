/*
 * Checks which clock drives game time: the fake device clock until a successful network answer
 * arrives, then that answer carried forward by the frames. The request function is set before the
 * run starts, because the request has already been made once Instance() returns. FakeNetworkTime
 * then holds the callback, so each test picks the moment of the answer. The last test follows
 * saved stamps across the switch.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "ocean/clock/InternetTimeManager.h"
#include "ocean/clock/TimerClock.h"
#include "tests/ocean/clock/ClockTestSupport.h"
#include "tests/ocean/save/TestRun.h"
#include "tests/support/TestLog.h"

namespace ocean {
namespace {

using namespace std::chrono;

const UtcTime NetworkTime = UtcTime(seconds(1780315200));  // 2026-06-01T12:00:00Z

TEST(InternetTimeManager, RunsOnTheDeviceClockUntilTheAnswerThenOnNetworkTimeFromThatMoment) {
    test::FakeNetworkTime network;
    test::TestRun run;
    InternetTimeManager& manager = *InternetTimeManager::Instance();
    EXPECT_EQ(network.requests, 1);
    EXPECT_FALSE(manager.isInitalized);
    EXPECT_EQ(manager.timeNow(), test::At(0));

    run.world.RunFor(5.0, 0.25);
    EXPECT_EQ(manager.timeNow(), test::At(5));

    network.Answer(true, NetworkTime);
    EXPECT_TRUE(manager.isInitalized);
    // The answer's time is now, not the start of the run: the app's age is not added to it.
    EXPECT_EQ(manager.timeNow(), NetworkTime);
    run.world.RunFor(10.0, 0.25);
    EXPECT_EQ(manager.timeNow(), NetworkTime + seconds(10));

    // The device clock no longer matters, and a late second answer changes nothing.
    run.world.fakeClock()->SetUtc(test::At(-86400));
    network.pending = nullptr;
    // The device clock now stands a day before its epoch, yet the result is still the answer plus
    // the 10 seconds of frames.
    EXPECT_EQ(manager.timeNow(), NetworkTime + seconds(10));
    EXPECT_EQ(InternetTimeManager::CurrentTime(), NetworkTime + seconds(10));
    EXPECT_EQ(InternetTimeManager::Instance(), &manager);
    EXPECT_EQ(network.requests, 1);
}

TEST(InternetTimeManager, AFailedOrThrowingRequestLeavesTheDeviceClock) {
    {
        test::FakeNetworkTime network;
        engine::test::LogCapture log;
        test::TestRun run;
        InternetTimeManager& manager = *InternetTimeManager::Instance();
        // The failed answer carries a default time, which must not become the game time.
        network.Answer(false, UtcTime{});
        EXPECT_TRUE(log.Contains("device clock", engine::LogLevel::Info));
        EXPECT_FALSE(manager.isInitalized);
        run.world.RunFor(3.0, 0.5);
        EXPECT_EQ(manager.timeNow(), test::At(3));
        // Without network time the manager follows even a jump of the device clock, here from 3 s
        // to 3600 s.
        run.world.fakeClock()->SetUtc(test::At(3600));
        EXPECT_EQ(manager.timeNow(), test::At(3600));
    }
    {
        // This request throws inside the call, so the manager has to catch it and log its message.
        InternetTimeManager::SetNetworkTimeRequest(
            [](engine::World&, NetworkTimeAnswer) { throw std::runtime_error("no route"); });
        engine::test::LogCapture log;
        test::TestRun run;
        InternetTimeManager& manager = *InternetTimeManager::Instance();
        EXPECT_TRUE(log.Contains("no route", engine::LogLevel::Warning));
        EXPECT_FALSE(manager.isInitalized);
        EXPECT_EQ(manager.timeNow(), test::At(0));
        // The request function is static and would outlast this test, so the empty one is put back
        // by hand.
        InternetTimeManager::SetNetworkTimeRequest({});
    }
}

TEST(InternetTimeManager, AnAnswerAfterTheRunEndedIsDropped) {
    test::FakeNetworkTime network;
    {
        test::TestRun run;
        InternetTimeManager::Instance();
    }
    // The callback comes from the run that has ended. Calling it must neither reach that run's
    // manager nor initialise the next one.
    network.Answer(true, NetworkTime);
    test::TestRun next;
    EXPECT_FALSE(InternetTimeManager::Instance()->isInitalized);
}

TEST(InternetTimeManager, StampsFollowTheClockThatWasInForceWhenTheyWereWritten) {
    struct Case {
        const char* name;
        seconds networkAhead;
        float elapsed;
        const char* stampAfter;
    };
    const Case cases[] = {
        // Written on device time an hour behind the network: an hour has passed by the game clock.
        {"device behind", hours(1), 3600.0f, "2026-01-01T00:00:00Z"},
        // Written on device time an hour ahead: a stamp in the future counts as no time and starts again.
        {"device ahead", -hours(1), 0.0f, "2025-12-31T23:00:00Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::test::LogCapture log;
        test::FakeNetworkTime network;
        test::TestRun run;
        TimerClock clock("offer", 600.0f);
        EXPECT_EQ(run.prefs.GetString("offer"), "2026-01-01T00:00:00Z");
        network.Answer(true, test::At(0) + c.networkAhead);
        // Device behind: stamp 00:00, now 01:00, so 3600 s have passed. Device ahead: now is 23:00
        // the day before, so -3600 s counts as 0.
        EXPECT_EQ(clock.GetTimeElapsed(), c.elapsed);
        EXPECT_EQ(run.prefs.GetString("offer"), c.stampAfter);

        clock.StartTimer(90.0f);
        clock.SaveCurrentTime("end");
        // An end stamp is the game clock's time plus the time left, 01:01:30 in the first case.
        EXPECT_EQ(run.prefs.GetString("end"), FormatStamp(test::At(90) + c.networkAhead));
    }
}

}  // namespace
}  // namespace ocean
