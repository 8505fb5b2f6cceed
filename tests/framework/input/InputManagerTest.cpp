/*
 * Plays scripted presses, moves and releases against an InputManager, one frame per gesture, and
 * checks the screen-relative, smoothed direction it writes. The fixture owns the two shared
 * variables and hands the manager their addresses, so a test reads the result from `direction`
 * right after each frame. Smoothing builds on the frame before, so the order of the steps is part
 * of each expectation, and each case starts from a new fixture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/events/SharedVariable.h"
#include "framework/input/InputManager.h"
#include "tests/framework/input/InputTestUtil.h"

namespace Quorvel::Utility {
namespace {

using engine::Vector2;

struct Steering : test::InputWorld {
    engine::SharedVariable<float> snappiness;
    engine::SharedVariable<Vector2> direction;
    InputManager& manager = world.CreateGameObject("Touch").AddComponent<InputManager>();

    explicit Steering(float s) {
        snappiness.initialValue = s;
        snappiness.OnEnable();
        manager.snappiness = &snappiness;
        manager.inputDirection = &direction;
    }
};

// On a 1080 x 1920 screen: press, move 54 px right (a twentieth of the width), hold still
// twice, then release; each step is one frame.
TEST(InputManager, DirectionIsTheLastFramesMovementAsAFractionOfTheScreenSmoothedBySnappiness) {
    struct Case {
        const char* name;
        float snappiness;
        float afterMove, afterFirstHold, afterSecondHold;
    };
    // At snappiness 0.5 the move gives 54 / 1080 = 0.05, and half the way from 0 to that is 0.025.
    // Each hold has a target of 0 and halves the rest: 0.0125, then 0.00625.
    const Case cases[] = {
        {"snappiness 1 follows the finger exactly", 1.0f, 0.05f, 0.0f, 0.0f},
        {"snappiness 0.5 halves, then decays by half per frame", 0.5f, 0.025f, 0.0125f, 0.00625f},
        {"snappiness 0 keeps the value at zero", 0.0f, 0.0f, 0.0f, 0.0f},
        {"below 0 acts as 0", -2.0f, 0.0f, 0.0f, 0.0f},
        {"above 1 acts as 1", 3.0f, 0.05f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Steering s(c.snappiness);
        s.Press({500, 700});
        EXPECT_EQ(s.direction.Value(), Vector2(0, 0)) << "the press frame leaves the value as it was";
        s.MoveTo({554, 700});
        EXPECT_NEAR(s.direction.Value().x, c.afterMove, 1e-6f);
        EXPECT_NEAR(s.direction.Value().y, 0.0f, 1e-6f);
        s.Frame();
        EXPECT_NEAR(s.direction.Value().x, c.afterFirstHold, 1e-6f);
        s.Frame();
        EXPECT_NEAR(s.direction.Value().x, c.afterSecondHold, 1e-6f);
        s.Release({554, 700});
        EXPECT_EQ(s.direction.Value(), Vector2(0, 0)) << "release drops to zero whatever the smoothing";
    }
}

TEST(InputManager, ScreenYIsUpAndTheHeightScalesTheVerticalComponent) {
    Steering s(1.0f);
    s.Press({500, 700});
    // 108 / 1080 and 192 / 1920 are both 0.1, so different pixel distances must give equal
    // fractions. Dividing both axes by the same side would fail here.
    s.MoveTo({500 - 108, 700 + 192});
    EXPECT_NEAR(s.direction.Value().x, -0.1f, 1e-6f);
    EXPECT_NEAR(s.direction.Value().y, 0.1f, 1e-6f);
}

TEST(InputManager, APressKeepsTheValueOfTheFrameBeforeAndTheFirstValueComesTheFrameAfter) {
    Steering s(0.5f);
    // This gesture leaves a smoothed 0.025 behind after its move. If that survived into the next
    // press, the second move would read 0.0375 instead of 0.025.
    s.Press({100, 100});
    s.MoveTo({154, 100});
    s.Release({154, 100});
    std::vector<float> seen;
    s.Press({800, 900});
    seen.push_back(s.direction.Value().x);
    s.MoveTo({854, 900});
    seen.push_back(s.direction.Value().x);
    EXPECT_FLOAT_EQ(seen[0], 0.0f);
    // The smoothed delta restarts at zero on each press, so the first move reads half of it.
    EXPECT_FLOAT_EQ(seen[1], 0.025f);
}

TEST(InputManager, WithoutVariablesItStillRunsAndWritesNothing) {
    test::InputWorld w;
    InputManager& manager = w.world.CreateGameObject("Touch").AddComponent<InputManager>();
    w.Press({10, 10});
    w.MoveTo({64, 10});
    // The position is still tracked without any variable; only the delta stays at zero.
    EXPECT_EQ(manager.lastDeltaX(), Vector2(0, 0)) << "no snappiness acts as 0";
    EXPECT_EQ(manager.lastPosition(), Vector2(64, 10));
}

}  // namespace
}  // namespace Quorvel::Utility
