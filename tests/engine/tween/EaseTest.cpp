/*
 * Checks the easing curves from two sides with one shared table: straight through EaseValue at
 * quarter steps, and through a one-second float tween advanced by a World at 0.25 s frames. A row
 * added to the table is therefore covered by both loops. Two further tests cover the overshoot
 * argument and the conversion of enum values to and from their names. Tween::To is handed no
 * World, so the tween test builds one first, and stepping it is what moves the tween.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace engine {
namespace {

struct EaseCase {
    Ease ease;
    const char* name;
    // The tween test skips index 0, because its first sample comes after 0.25 s.
    float at[5];  // t = 0, 0.25, 0.5, 0.75, 1
};

// Out curves mirror In curves as 1 - In(1 - t): InBack gives -0.064137 at 0.25, so OutBack gives
// 1.064137 at 0.75. Back and elastic rows leave the range 0 to 1, so results must not be clamped
// to it.
const EaseCase Cases[] = {
    {Ease::Linear, "Linear", {0.000000f, 0.250000f, 0.500000f, 0.750000f, 1.000000f}},
    {Ease::InSine, "InSine", {0.000000f, 0.076120f, 0.292893f, 0.617317f, 1.000000f}},
    {Ease::OutSine, "OutSine", {0.000000f, 0.382683f, 0.707107f, 0.923880f, 1.000000f}},
    {Ease::InOutSine, "InOutSine", {0.000000f, 0.146447f, 0.500000f, 0.853553f, 1.000000f}},
    {Ease::InQuad, "InQuad", {0.000000f, 0.062500f, 0.250000f, 0.562500f, 1.000000f}},
    {Ease::OutQuad, "OutQuad", {0.000000f, 0.437500f, 0.750000f, 0.937500f, 1.000000f}},
    {Ease::Unset, "Unset is OutQuad", {0.000000f, 0.437500f, 0.750000f, 0.937500f, 1.000000f}},
    {Ease::InOutQuad, "InOutQuad", {0.000000f, 0.125000f, 0.500000f, 0.875000f, 1.000000f}},
    {Ease::InCubic, "InCubic", {0.000000f, 0.015625f, 0.125000f, 0.421875f, 1.000000f}},
    {Ease::OutCubic, "OutCubic", {0.000000f, 0.578125f, 0.875000f, 0.984375f, 1.000000f}},
    {Ease::InOutCubic, "InOutCubic", {0.000000f, 0.062500f, 0.500000f, 0.937500f, 1.000000f}},
    {Ease::InBack, "InBack", {0.000000f, -0.064137f, -0.087698f, 0.182590f, 1.000000f}},
    {Ease::OutBack, "OutBack", {0.000000f, 0.817410f, 1.087697f, 1.064137f, 1.000000f}},
    {Ease::InOutBack, "InOutBack", {0.000000f, -0.099682f, 0.500000f, 1.099682f, 1.000000f}},
    {Ease::InElastic, "InElastic", {0.000000f, -0.005524f, -0.015625f, 0.088388f, 1.000000f}},
    {Ease::OutElastic, "OutElastic", {0.000000f, 0.911612f, 1.015625f, 1.005524f, 1.000000f}},
    {Ease::InOutElastic, "InOutElastic", {0.000000f, 0.011969f, 0.500000f, 0.988031f, 1.000000f}},
    {Ease::InBounce, "InBounce", {0.000000f, 0.027344f, 0.234375f, 0.527344f, 1.000000f}},
    {Ease::OutBounce, "OutBounce", {0.000000f, 0.472656f, 0.765625f, 0.972656f, 1.000000f}},
    {Ease::InOutBounce, "InOutBounce", {0.000000f, 0.117188f, 0.500000f, 0.882812f, 1.000000f}},
};

TEST(Ease, ValuesAtQuarterSteps) {
    for (const EaseCase& c : Cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 5; ++i) EXPECT_NEAR(EaseValue(c.ease, 0.25f * static_cast<float>(i)), c.at[i], 2e-6f);
    }
}

TEST(Ease, TweenWritesTheEasedValueEachFrame) {
    for (const EaseCase& c : Cases) {
        SCOPED_TRACE(c.name);
        World w;
        // Starting at -1 exposes a start value read too early: the first linear frame would then
        // give -0.5 instead of 0.25.
        float value = -1.0f;
        std::vector<float> seen;
        Tween::To<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
            .SetEase(c.ease)
            .OnUpdate([&] { seen.push_back(value); });
        value = 0.0f;  // the start is read when the tween starts, in the first frame
        w.RunFor(1.0, 0.25);
        ASSERT_EQ(seen.size(), 4u);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(seen[i], c.at[i + 1], 2e-5f);
    }
}

TEST(Ease, OvershootShapesTheBackCurves) {
    EXPECT_NEAR(EaseValue(Ease::OutBack, 0.5f, 0.0f), 0.875f, 1e-6f);  // no overshoot: a cubic ease-out
    // At t = 0.5 one unit of overshoot adds 0.125 to 0.875, so 3 gives 1.25 against about 1.0877
    // for the default.
    EXPECT_GT(EaseValue(Ease::OutBack, 0.5f, 3.0f), EaseValue(Ease::OutBack, 0.5f));
}

TEST(Ease, NamesRoundTripForAuthoredData) {
    // Starts on a different value, so a lookup that returns true without writing its result is
    // caught.
    Ease e = Ease::Linear;
    ASSERT_TRUE(EnumFromName("OutBack", e));
    EXPECT_EQ(e, Ease::OutBack);
    EXPECT_EQ(EnumName(Ease::InCubic), "InCubic");
    LoopType l = LoopType::Restart;
    ASSERT_TRUE(EnumFromName("Yoyo", l));
    EXPECT_EQ(l, LoopType::Yoyo);
}

}  // namespace
}  // namespace engine
