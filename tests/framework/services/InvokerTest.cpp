/*
 * Checks calls scheduled by method name on an Invoker, with the world's clock moved by hand
 * through Step and RunFor. Bell components on the same object note the unscaled time of each call,
 * and the tests compare those lists with the expected times. Frames of 0.25 s and delays that are
 * multiples of it are exact in binary, so the times can be compared with plain equality.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/reflect/Reflector.h"
#include "framework/services/Invoker.h"

namespace {

/// Records the real time of every named call it receives.
class Bell final : public engine::Component {
public:
    std::vector<double> rings;
    std::vector<double> chimes;
    void Ring() { rings.push_back(world().time().unscaledTime); }
    void Chime() { chimes.push_back(world().time().unscaledTime); }
    void Reflect(engine::Reflector& r) override {
        // Calls are requested by string, so these names must match the ones the tests pass to the
        // invoker.
        r.Method("Ring", &Bell::Ring);
        r.Method("Chime", &Bell::Chime);
    }
};

class InvokerTest : public ::testing::Test {
protected:
    // Must stay the first member: the references below are initialised from it in declaration
    // order.
    engine::World world;
    engine::GameObject& object = world.CreateGameObject("Bells");
    Invoker& invoker = object.AddComponent<Invoker>();
    Bell& bell = object.AddComponent<Bell>();
    // A second receiver of the same names, showing that one call reaches both components on the
    // object.
    Bell& second = object.AddComponent<Bell>();
};

TEST_F(InvokerTest, ARepeatingCallKeepsItsRealTimeRateAtTimeScaleZero) {
    world.SetTimeScale(0.0f);
    invoker.InvokeRepeatingRealtime("Ring", 0.5f, 1.0f);
    world.RunFor(3.0, 0.25);
    // Delay 0.5, then every 1.0: the next ring would be at 3.5, past the 3.0 seconds run.
    EXPECT_EQ(bell.rings, (std::vector<double>{0.5, 1.5, 2.5}));
    EXPECT_EQ(second.rings.size(), 3u);
    EXPECT_EQ(world.time().time, 0.0);
}

TEST_F(InvokerTest, RepeatingTwiceWithOneNameLeavesOneCallTimedFromTheSecond) {
    invoker.InvokeRepeatingRealtime("Ring", 1.0f, 1.0f);
    world.RunFor(0.5, 0.25);
    invoker.InvokeRepeatingRealtime("Ring", 1.0f, 1.0f);
    world.RunFor(3.0, 0.25);
    // The first request would have rung at 1.0; the second, made at 0.5, replaces it and starts at
    // 0.5 + 1.0 = 1.5.
    EXPECT_EQ(bell.rings, (std::vector<double>{1.5, 2.5, 3.5}));
}

TEST_F(InvokerTest, OneShotsAreUntrackedBothRunAndCancellingLeavesThem) {
    invoker.InvokeRealtime("Chime", 0.5f);
    invoker.InvokeRealtime("Chime", 0.5f);
    invoker.InvokeRepeatingRealtime("Chime", 0.25f, 10.0f);
    invoker.CancelInvokeRealtime("Chime");
    invoker.CancelInvokeRealtime("Nothing");
    EXPECT_FALSE(invoker.IsRepeating("Chime"));
    world.RunFor(2.0, 0.25);
    // The cancelled repeat would have added a chime at 0.25.
    EXPECT_EQ(bell.chimes, (std::vector<double>{0.5, 0.5}));
}

TEST_F(InvokerTest, AZeroDelayWaitsForTheNextFrame) {
    invoker.InvokeRealtime("Ring", 0.0f);
    EXPECT_TRUE(bell.rings.empty());
    world.Step(0.1);
    EXPECT_EQ(bell.rings.size(), 1u);
}

TEST_F(InvokerTest, DeactivatingTheObjectEndsItsCalls) {
    invoker.InvokeRepeatingRealtime("Ring", 0.25f, 0.25f);
    invoker.InvokeRealtime("Chime", 0.5f);
    world.Step(0.25);
    // One ring has happened and the chime is still pending; reactivating later revives neither.
    object.SetActive(false);
    world.RunFor(1.0, 0.25);
    object.SetActive(true);
    world.RunFor(1.0, 0.25);
    EXPECT_EQ(bell.rings.size(), 1u);
    EXPECT_TRUE(bell.chimes.empty());
    EXPECT_FALSE(invoker.IsRepeating("Ring"));
}

TEST_F(InvokerTest, ACalledMethodMayCancelItsOwnRepeatingCall) {
    class Quitter final : public engine::Component {
    public:
        int calls = 0;
        void Once() {
            ++calls;
            // Cancels while the invoker is running this very call; otherwise four calls would fit
            // into the second.
            GetComponent<Invoker>()->CancelInvokeRealtime("Once");
        }
        void Reflect(engine::Reflector& r) override { r.Method("Once", &Quitter::Once); }
    };
    auto& quitter = object.AddComponent<Quitter>();
    invoker.InvokeRepeatingRealtime("Once", 0.25f, 0.25f);
    world.RunFor(1.0, 0.25);
    EXPECT_EQ(quitter.calls, 1);
}

}  // namespace

namespace {

TEST_F(InvokerTest, DisablingOnlyTheComponentKeepsItsCallsRunning) {
    invoker.InvokeRepeatingRealtime("Ring", 0.25f, 0.25f);
    invoker.SetEnabled(false);
    world.RunFor(1.0, 0.25);
    EXPECT_EQ(bell.rings.size(), 4u);
    EXPECT_TRUE(invoker.IsRepeating("Ring"));
}

TEST_F(InvokerTest, ACallEndsWithItsInvoker) {
    invoker.InvokeRepeatingRealtime("Ring", 0.25f, 0.25f);
    invoker.InvokeRealtime("Chime", 0.5f);
    world.DestroyImmediate(invoker);
    world.RunFor(1.0, 0.25);
    EXPECT_TRUE(bell.rings.empty());
    EXPECT_TRUE(bell.chimes.empty());
}

}  // namespace
