/*
 * Covers a timer that lives in two places: a count-down in currentTime, stepped by Update once per
 * frame, and a stamp in the preferences that outlasts the app. An end stamp holds now plus the
 * time left and is saved under a key given to the call. A start stamp is saved under the clock's
 * own key and is measured against _duration. Tests of a restart copy the preference rows from one
 * TestRun into the next and set the fake clock to the time of reopening.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ocean/clock/TimerClock.h"
#include "tests/ocean/clock/ClockTestSupport.h"
#include "tests/ocean/save/TestRun.h"
#include "tests/support/TestLog.h"

namespace ocean {
namespace {

using Shown = std::vector<std::string>;

// Steps the clock once per frame and collects what it shows.
Shown RunFrames(test::TestRun& run, TimerClock& clock, int frames, double dt, bool inHours, bool inDays) {
    Shown shown;
    auto& hook = run.world.CreateGameObject("Clock").AddComponent<test::FrameHook>();
    hook.each = [&] { shown.push_back(clock.Update(inHours, inDays)); };
    for (int i = 0; i < frames; ++i) run.world.Step(dt);
    // Each call adds its own hook object to the world. A hook left active would step the clock a
    // second time per frame in the next call and write to a vector that is gone.
    hook.each = nullptr;
    return shown;
}

TEST(TimerClock, ShowsTheTimeLeft) {
    struct Case {
        float left;
        bool inHours, inDays;
        const char* shown;
    };
    // 90061 s is 1 day, 1 h, 1 min and 1 s: 25 hours without days, 1501 minutes without either.
    // inDays matters only from a full day on, so 86399 s with inDays alone stays in minutes as
    // 1439:59. Fractions are cut, as 3599.75 s shows 59:59.
    const Case cases[] = {
        {90061, true, true, "01:01:01:01"},  {90061, true, false, "25:01:01"}, {90061, false, false, "1501:01"},
        {90061, false, true, "01:01:01:01"}, {6000, false, false, "100:00"},   {86399, true, true, "23:59:59"},
        {86399, false, true, "1439:59"},     {3600, true, false, "01:00:00"},  {3599.75f, true, true, "59:59"},
        {59.9f, false, false, "00:59"},      {5, true, true, "00:05"},         {8640000, true, true, "100:00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " s, inHours " << c.inHours << ", inDays " << c.inDays);
        test::TestRun run;
        // At time scale 0 the frame takes nothing off, so the shown time is the time set.
        run.world.SetTimeScale(0.0f);
        TimerClock clock;
        clock.StartTimer(c.left);
        EXPECT_EQ(RunFrames(run, clock, 1, 0.25, c.inHours, c.inDays), Shown{c.shown});
    }
}

TEST(TimerClock, CountsDownOnScaledTimeAndFinishesOnce) {
    test::TestRun run;
    TimerClock clock;
    int finished = 0;
    // Starts at a value the callback cannot leave behind, so a callback that never ran would show.
    float leftAtFinish = 1.0f;
    clock.onFinish = [&] {
        ++finished;
        leftAtFinish = clock.currentTime;
    };
    clock.StartTimer(0.625f);
    // The time left goes 0.375, 0.125, -0.125. The third frame finishes but still shows 00:00, and
    // the fourth finds the clock stopped. These steps are exact in a float, so they can be
    // compared for equality.
    EXPECT_EQ(RunFrames(run, clock, 4, 0.25, false, false), (Shown{"00:00", "00:00", "00:00", ""}));
    EXPECT_EQ(finished, 1);
    // The callback runs before the overshoot is cleared, so it sees -0.125 and not 0.
    EXPECT_EQ(leftAtFinish, -0.125f);
    EXPECT_EQ(clock.currentTime, 0.0f);
    EXPECT_FALSE(clock.startTick);

    run.world.SetTimeScale(2.0f);
    clock.StartTimer(61.0f);
    // At time scale 2 a frame of 0.25 s takes off 0.5 s: 61, 60.5, 60.
    EXPECT_EQ(RunFrames(run, clock, 2, 0.25, false, false), (Shown{"01:00", "01:00"}));
    EXPECT_EQ(clock.currentTime, 60.0f);
}

TEST(TimerClock, AStoppedClockShowsNothingAndKeepsItsTime) {
    test::TestRun run;
    TimerClock clock;
    // Setting the time does not start the clock, so Update returns an empty string and takes
    // nothing off.
    clock.SetCurrentTime(42.0f);
    EXPECT_EQ(RunFrames(run, clock, 2, 0.25, true, true), (Shown{"", ""}));
    EXPECT_EQ(clock.GetCurrentTime(), 42.0f);
    clock.StartTimer();
    clock.StopTimer();
    EXPECT_FALSE(clock.startTick);
    // StopTimer also clears the time left; it is not a pause.
    EXPECT_EQ(clock.GetCurrentTime(), 0.0f);
}

TEST(TimerClock, Percentage) {
    struct Case {
        float duration, left, percentage;
    };
    // The percentage is the share of the duration that has passed: (600 - 150) / 600 = 0.75. Time
    // below zero is held at 1, and a duration of 0 gives 0 instead of a division by zero.
    const Case cases[] = {{600, 600, 0}, {600, 150, 0.75f}, {600, 0, 1}, {600, -10, 1}, {0, 5, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " / " << c.left);
        TimerClock clock;
        clock._duration = c.duration;
        clock.currentTime = c.left;
        EXPECT_EQ(clock.GetCurrentPercentage(), c.percentage);
    }
}

TEST(TimerClock, EndStampsAcrossAClosedApp) {
    struct Case {
        double closedFor;
        float left;
        bool notFinished;
    };
    // The time left is 90 minus the seconds closed, and it may go negative: 90 - 120 = -30.
    // Exactly 0 counts as finished.
    const Case cases[] = {{30, 60, true}, {120, -30, false}, {90, 0, false}, {0, 90, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "closed for " << c.closedFor << " s");
        engine::PrefMap rows;
        {
            test::TestRun first;
            TimerClock clock;
            clock.StartTimer(90.0f);
            clock.SaveCurrentTime("sonar");
            EXPECT_EQ(first.prefs.GetString("sonar"), "2026-01-01T00:01:30Z");
            // The rows are copied while the first run still exists, and they are all the second
            // run knows of it.
            rows = first.Rows();
        }
        test::TestRun second(rows);
        second.world.fakeClock()->SetUtc(test::At(c.closedFor));
        TimerClock clock;
        EXPECT_EQ(clock.NotFinishedYet("sonar"), c.notFinished);
        EXPECT_EQ(clock.currentTime, c.left);

        // A key without a duration writes no start stamp, so the saved end stamp is still there to
        // read.
        TimerClock keyed("sonar");
        keyed.StartTimerIsNotFinished();
        EXPECT_EQ(keyed.startTick, c.notFinished);
        EXPECT_EQ(keyed.currentTime, c.left);
    }
}

TEST(TimerClock, EndStampOperationsWithoutAStampOrWhileStopped) {
    test::TestRun run;
    run.prefs.SetString("resell", "2026-01-01T00:05:00Z");
    TimerClock clock;
    clock.currentTime = 42.0f;
    // The clock is not running, so nothing is saved; otherwise the stamp would become 00:00:42.
    clock.SaveCurrentTime("resell");
    EXPECT_EQ(run.prefs.GetString("resell"), "2026-01-01T00:05:00Z");

    clock.LoadCurrentTime("never-saved");
    EXPECT_EQ(clock.currentTime, 42.0f);
    // A missing stamp counts as not finished here, yet StartTimerIsNotFinished below does not
    // start the clock for one.
    EXPECT_TRUE(clock.NotFinishedYet("never-saved"));
    EXPECT_FALSE(run.prefs.HasKey("never-saved"));

    TimerClock unkeyed("never-saved");
    unkeyed.StartTimerIsNotFinished();
    EXPECT_FALSE(unkeyed.startTick);
}

TEST(TimerClock, StartStamps) {
    struct Case {
        double since;
        float left;
        bool active;
        float percentage;
    };
    // The time left is 600 minus the seconds since the start, and the percentage is their share of
    // 600: 150 / 600 = 0.25.
    const Case cases[] = {{0, 600, true, 0}, {150, 450, true, 0.25f}, {600, 0, false, 1}, {610, -10, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.since << " s since the start");
        test::TestRun run;
        TimerClock started("platform", 600.0f);
        EXPECT_EQ(run.prefs.GetString("platform"), "2026-01-01T00:00:00Z");
        run.world.fakeClock()->Advance(c.since);

        // The constructor with a duration writes a start stamp only if the key has none, so this
        // second clock continues the first one's wait.
        TimerClock clock("platform", 600.0f);
        EXPECT_EQ(run.prefs.GetString("platform"), "2026-01-01T00:00:00Z");
        EXPECT_EQ(clock.GetTimeElapsed(), static_cast<float>(c.since));
        EXPECT_EQ(clock.IsTimeActive(), c.active);
        EXPECT_EQ(clock.currentTime, c.left);
        EXPECT_EQ(clock.GetCurrentPercentage(), c.percentage);
        clock.LoadCurrentTimeAndStart();
        // At exactly 600 s nothing is left, so the clock does not start.
        EXPECT_EQ(clock.startTick, c.active);
    }
}

TEST(TimerClock, StartStampOperationsWithoutAStamp) {
    test::TestRun run;
    TimerClock clock("chest");
    clock._duration = 600.0f;
    // A marker value: with the duration of 600, a load that went ahead without a stamp would
    // replace the 7.
    clock.currentTime = 7.0f;
    EXPECT_EQ(clock.GetTimeElapsed(), 0.0f);
    clock.LoadAndCalculateCurrentTime();
    EXPECT_EQ(clock.currentTime, 7.0f);
    EXPECT_FALSE(run.prefs.HasKey("chest"));
    clock.SaveTimeNow();
    EXPECT_EQ(run.prefs.GetString("chest"), "2026-01-01T00:00:00Z");
}

TEST(TimerClock, AStartStampInTheFutureCountsAsNoTimeElapsedAndIsRewritten) {
    test::TestRun run;
    // Now is 00:01:40 and the stamp 01:00:00, so the plain difference would be -3500 s.
    run.world.fakeClock()->Advance(100);
    run.prefs.SetString("platform", "2026-01-01T01:00:00Z");
    engine::test::LogCapture log;
    TimerClock clock("platform", 600.0f);
    EXPECT_EQ(clock.GetTimeElapsed(), 0.0f);
    EXPECT_EQ(run.prefs.GetString("platform"), "2026-01-01T00:01:40Z");
    // Once the stamp is rewritten to the present it is no longer in the future, so one warning is
    // all there is.
    EXPECT_EQ(log.warnings().size(), 1u);
    EXPECT_TRUE(clock.IsTimeActive());
    EXPECT_EQ(clock.currentTime, 600.0f);
}

TEST(TimerClock, AStampThatDoesNotParseCountsAsMissing) {
    test::TestRun run;
    run.prefs.SetString("sonar", "27.12.2026 14:03:49");
    engine::test::LogCapture log;
    TimerClock clock;
    clock.currentTime = 5.0f;
    clock.LoadCurrentTime("sonar");
    // A bad stamp leaves the time left as it was, just as a missing one does.
    EXPECT_EQ(clock.currentTime, 5.0f);
    EXPECT_TRUE(log.Contains("does not parse", engine::LogLevel::Warning));
    EXPECT_TRUE(log.errors().empty());

    // The keyed constructor treats it as no stamp and starts the wait afresh.
    TimerClock keyed("sonar", 600.0f);
    EXPECT_EQ(run.prefs.GetString("sonar"), "2026-01-01T00:00:00Z");
    EXPECT_TRUE(keyed.IsTimeActive());
}

}  // namespace
}  // namespace ocean
