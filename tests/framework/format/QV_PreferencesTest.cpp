/*
 * Checks a preferences asset whose static accessors read and write one current instance, held in a
 * static reference. An instance becomes current when it is enabled, directly or through the
 * registry, and asking for the asset when there is none registers an empty one. Once the current
 * instance is destroyed, the colours read as zero. The last test looks at a single instance alone
 * and checks the colours its Reset fills in.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/content/AssetRegistry.h"
#include "engine/content/ContentReport.h"
#include "engine/core/World.h"
#include "framework/format/FormatTypeRegistration.h"
#include "framework/format/QV_Preferences.h"

namespace Quorvel::Utility {
namespace {

class QV_PreferencesTest : public ::testing::Test {
protected:
    // The reference is static and would carry one test's instance into the next, so it is cleared
    // on both sides. This Reset empties the reference; the Reset of an instance, tested last,
    // fills in colours.
    void SetUp() override { QV_Preferences::asset.Reset(); }
    void TearDown() override { QV_Preferences::asset.Reset(); }
};

TEST_F(QV_PreferencesTest, WithoutALoadedAssetAnEmptyOneIsRegistered) {
    QV_Preferences& first = QV_Preferences::Asset();
    EXPECT_EQ(QV_Preferences::asset.Get(), &first);
    EXPECT_EQ(&QV_Preferences::Asset(), &first);
    EXPECT_EQ(QV_Preferences::EconomyColor(), engine::Color(0, 0, 0, 0));
    EXPECT_EQ(QV_Preferences::AdsColor(), engine::Color(0, 0, 0, 0));
}

TEST_F(QV_PreferencesTest, TheLastEnabledInstanceWins) {
    // Held by unique_ptr so that one instance can be destroyed halfway through while the other
    // stays alive.
    auto a = std::make_unique<QV_Preferences>();
    auto b = std::make_unique<QV_Preferences>();
    a->economyColor = engine::Color::red();
    b->economyColor = engine::Color::blue();
    a->OnEnable();
    b->OnEnable();
    EXPECT_EQ(QV_Preferences::EconomyColor(), engine::Color::blue());
    // Enabling an instance again makes it current again, so the latest call decides and not the
    // order of creation.
    a->OnEnable();
    EXPECT_EQ(QV_Preferences::EconomyColor(), engine::Color::red());

    QV_Preferences::SetAnalyticsColor(engine::Color::green());
    EXPECT_EQ(a->analyticsColor, engine::Color::green());

    // b is still alive but does not step in: the colour falls to zero and not to blue.
    a.reset();
    EXPECT_EQ(QV_Preferences::EconomyColor(), engine::Color(0, 0, 0, 0)) << "a destroyed asset is not read";
}

TEST_F(QV_PreferencesTest, LoadedAssetsRegisterInLoadOrderAndGoWithTheirRegistry) {
    RegisterFormatTypes();
    {
        // The inner scope destroys the world, and with it the registry and its assets, before the
        // last check reads a colour.
        engine::World world;
        auto& assets = world.GetOrAddSystem<engine::AssetRegistry>();
        engine::ContentReport report;
        assets.Load(OFFSHORE_SOURCE_DIR "/tests/framework/format/fixtures/preferences", report);
        ASSERT_TRUE(report.ok());
        EXPECT_EQ(QV_Preferences::EconomyColor(), engine::Color(0, 0, 0, 0)) << "not registered before enabling";
        assets.EnableAll();
        EXPECT_EQ(QV_Preferences::asset.Get(), assets.Find<QV_Preferences>("Preferences B"));
        EXPECT_EQ(QV_Preferences::EconomyColor(), engine::Color::blue());
        EXPECT_EQ(QV_Preferences::AdsColor(), engine::Color(1, 0.5f, 0, 1));
        EXPECT_EQ(QV_Preferences::UIColor(), engine::Color(0, 0, 0, 0)) << "unauthored colours stay zero";
        // The current asset is used as a whole: B has no gradient keys, and A's two are not
        // borrowed to fill the gap.
        EXPECT_TRUE(QV_Preferences::HeaderGradient().colorKeys.empty());
        EXPECT_EQ(assets.Find<QV_Preferences>("Preferences A")->headerGradient.colorKeys.size(), 2u);
    }
    EXPECT_EQ(QV_Preferences::AdsColor(), engine::Color(0, 0, 0, 0));
}

TEST_F(QV_PreferencesTest, ResetAppliesTheAuthoringColours) {
    QV_Preferences p;
    p.Reset();
    // Channels are floats from 0 to 1. Adding 0.5 before the cut picks the nearest byte, so a
    // channel that scales to 114.99999 still counts as 115.
    auto bytes = [](engine::Color c) {
        return std::array<int, 4>{int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f),
                                  int(c.a * 255 + 0.5f)};
    };
    EXPECT_EQ(bytes(p.levelManagementColor), (std::array<int, 4>{115, 132, 255, 255}));
    EXPECT_EQ(bytes(p.uiColor), (std::array<int, 4>{255, 88, 246, 255}));
    EXPECT_EQ(bytes(p.economyColor), (std::array<int, 4>{69, 203, 64, 255}));
    EXPECT_EQ(bytes(p.analyticsColor), (std::array<int, 4>{255, 149, 52, 255}));
    EXPECT_EQ(bytes(p.adsColor), (std::array<int, 4>{255, 236, 98, 255}));
    // Compared as floats because two channels are above 1 and have no byte value.
    EXPECT_EQ(p.missingReferenceHighlight, engine::Color(1.05f, 1.1f, 0.9f, 1.0f));

    const std::array<int, 4> keyColours[] = {
        {22, 22, 22, 150}, {75, 21, 135, 150}, {148, 119, 179, 150}, {250, 250, 250, 150}};
    const float keyTimes[] = {0.1f, 0.4f, 0.8f, 1.0f};
    // Stops the test on a wrong count, since the loop would otherwise index past the end of a
    // shorter list.
    ASSERT_EQ(p.headerGradient.colorKeys.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(bytes(p.headerGradient.colorKeys[i].color), keyColours[i]);
        EXPECT_FLOAT_EQ(p.headerGradient.colorKeys[i].time, keyTimes[i]);
    }
    ASSERT_EQ(p.headerGradient.alphaKeys.size(), 1u);
    EXPECT_FLOAT_EQ(p.headerGradient.alphaKeys[0].alpha, 0.7f);
    EXPECT_FLOAT_EQ(p.headerGradient.alphaKeys[0].time, 0.0f);
}

}  // namespace
}  // namespace Quorvel::Utility
