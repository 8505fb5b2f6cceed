/*
 * Checks that NullHaptics records calls instead of playing them, and pins the numbers and names of
 * the haptic patterns.
 */
#include <gtest/gtest.h>

#include "engine/device/Haptics.h"

namespace engine {
namespace {

TEST(NullHaptics, KeepsEveryCallInOrderWithItsArguments) {
    NullHaptics haptics;
    // Calls go through the interface while the record is read from the concrete object, so the
    // test also covers the virtual dispatch and the default arguments of Play.
    HapticsBackend& backend = haptics;
    backend.SetEnabled(true);
    backend.Play(HapticPattern::HeavyImpact);
    backend.StartContinuous({0.2f, 0.75f, 1.0f, HapticPattern::LightImpact, false, -1});
    EXPECT_TRUE(haptics.isContinuousRunning());
    backend.StopContinuous();
    // Later checks index this list, so a wrong size must end the test here.
    ASSERT_EQ(haptics.calls().size(), 4u);
    EXPECT_EQ(haptics.calls()[0].kind, NullHaptics::CallKind::SetEnabled);
    EXPECT_TRUE(haptics.isEnabled());
    EXPECT_EQ(haptics.calls()[1].pattern, HapticPattern::HeavyImpact);
    EXPECT_FALSE(haptics.calls()[1].fallbackToVibration || haptics.calls()[1].alsoRumble);
    EXPECT_EQ(haptics.calls()[1].controller, -1);
    EXPECT_EQ(haptics.calls()[2].continuous.intensity, 0.2f);
    EXPECT_EQ(haptics.calls()[2].continuous.sharpness, 0.75f);
    EXPECT_EQ(haptics.calls()[2].continuous.fallback, HapticPattern::LightImpact);
    EXPECT_EQ(haptics.calls()[3].kind, NullHaptics::CallKind::StopContinuous);
    EXPECT_FALSE(haptics.isContinuousRunning());
}

TEST(HapticPattern, NumberedAndNamedAsTheGamesHapticTypes) {
    // The numbers are fixed: reordering the enumerators would change what a stored number means.
    EXPECT_EQ(static_cast<int>(HapticPattern::Selection), 0);
    EXPECT_EQ(static_cast<int>(HapticPattern::SoftImpact), 8);
    EXPECT_EQ(static_cast<int>(HapticPattern::None), 9);
    EXPECT_STREQ(HapticPatternName(HapticPattern::MediumImpact), "MediumImpact");
}

}  // namespace
}  // namespace engine
