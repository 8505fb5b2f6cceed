/*
 * Checks the list of clocks that the game keeps by key. Clocks stay in the order they were added,
 * a repeated key adds another clock, and lookup returns the first match or null.
 */
#include <gtest/gtest.h>

#include "ocean/clock/TimersInGame.h"
#include "tests/ocean/save/TestRun.h"

namespace ocean {
namespace {

TEST(TimersInGame, KeepsEveryClockAndFindsTheFirstOfAKey) {
    test::TestRun run;
    TimersInGame& timers = *TimersInGame::Instance();
    EXPECT_TRUE(timers.timerClocks().empty());
    EXPECT_EQ(timers.GetTimer("offer"), nullptr);

    timers.AddNewClock("offer", 300.0f);
    run.world.fakeClock()->Advance(10);
    timers.AddNewClock("offer", 600.0f);
    timers.AddNewClock("chest", 60.0f);

    ASSERT_EQ(timers.timerClocks().size(), 3u);
    EXPECT_EQ(timers.GetTimer("offer"), timers.timerClocks()[0]);
    EXPECT_EQ(timers.GetTimer("offer")->_duration, 300.0f);
    EXPECT_EQ(timers.GetTimer("chest"), timers.timerClocks()[2]);
    // Keys are compared with case.
    EXPECT_EQ(timers.GetTimer("Offer"), nullptr);
    // The second clock of a key found the first one's stamp and kept it.
    EXPECT_EQ(run.prefs.GetString("offer"), "2026-01-01T00:00:00Z");
    // This clock was made at 10 s but measures from the shared stamp at 0.
    EXPECT_EQ(timers.timerClocks()[1]->GetTimeElapsed(), 10.0f);
}

}  // namespace
}  // namespace ocean
