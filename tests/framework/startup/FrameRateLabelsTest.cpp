/*
 * Checks the components that show or set the frame rate, and their registration by name. Each test
 * builds a world, attaches a component to a label or to the quality settings, and steps frames of
 * 1/64 s, so that the expected rate is a round 64. The display tests also share a static flag,
 * which their fixture resets.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"
#include "framework/startup/FBS.h"
#include "framework/startup/FBSCounter.h"
#include "framework/startup/FPSDisplay.h"
#include "framework/startup/StartupTypeRegistration.h"

namespace Quorvel::Utility {
namespace {

// 1/64 s is exact in binary, so period ends fall on known frames.
constexpr double Frame = 1.0 / 64.0;

TEST(FBS, CountsFramesPerHalfSecondOfRealTime) {
    engine::World world;
    auto& go = world.CreateGameObject("Fps");
    auto& text = go.AddComponent<engine::Text>();
    auto& fbs = go.AddComponent<FBS>();
    fbs.txt = &text;
    // One frame is enough to apply the starting quality settings and to write "0", since no
    // counting period has ended yet.
    world.Step(Frame);
    engine::QualitySettings& quality = engine::RenderSystem::Of(world).quality();
    EXPECT_EQ(quality.vSyncCount, 0);
    EXPECT_EQ(quality.targetFrameRate, 60);
    EXPECT_EQ(text.text, "0");
    // The first period ends after frame 34 (its end is strict), the second after frame 66.
    for (int frame = 2; frame <= 66; ++frame) world.Step(Frame);
    // Frames 35 to 66 make up the second period: 32 frames in half a second read as 64.
    EXPECT_EQ(fbs.m_CurrentFps, 64);
    EXPECT_EQ(text.text, "64");
}

TEST(FBS, ButtonsSwitchVerticalSyncAndTheTargetFrameRate) {
    struct Case {
        const char* name;
        // A pointer to a member function lets one loop press each of the five buttons.
        void (FBS::*button)();
        int vSync, target;
    };
    const Case cases[] = {
        {"Start1", &FBS::Start1, 1, -1}, {"Start2", &FBS::Start2, 2, -1},  {"Start3", &FBS::Start3, 0, -1},
        {"Start4", &FBS::Start4, 0, 60}, {"Start5", &FBS::Start5, 0, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        auto& fbs = world.CreateGameObject("Fps").AddComponent<FBS>();
        // This frame comes first so that the component has applied its own start values, 0 and 60,
        // before the button changes them.
        world.Step(Frame);
        (fbs.*c.button)();
        engine::QualitySettings& quality = engine::RenderSystem::Of(world).quality();
        EXPECT_EQ(quality.vSyncCount, c.vSync);
        EXPECT_EQ(quality.targetFrameRate, c.target);
    }
}

TEST(FBSCounter, ShowsOneFramesRateEveryTenthOfASecond) {
    engine::World world;
    auto& go = world.CreateGameObject("Counter");
    auto& text = go.AddComponent<engine::Text>();
    auto& counter = go.AddComponent<FBSCounter>();
    counter.txt = &text;
    // The label stays empty because 0.05 s is short of the first tenth of a second; the next run
    // takes the total to 0.15 s. The rate shown is that of one frame, 1 / (1/64) = 64.
    world.RunFor(0.05, Frame);
    EXPECT_EQ(text.text, "");
    world.RunFor(0.1, Frame);
    EXPECT_EQ(text.text, "64");
}

TEST(FPSDisplay, NumbersKeepASignThreeIntegerDigitsAndTwoDecimals) {
    struct Case {
        float value;
        const char* text;
    };
    // Three integer digits are a minimum, so 1234.5 keeps its four. The sign follows the rounded
    // value: -0.001 becomes zero and gets a plus. 0.125 is exact in binary, so its row pins that a
    // half rounds away from zero, and -999.999 shows a carry into a fourth digit.
    const Case cases[] = {{64.0f, "+064.00"}, {5.5f, "+005.50"},    {-3.25f, "-003.25"}, {1234.5f, "+1234.50"},
                          {0.0f, "+000.00"},  {-0.001f, "+000.00"}, {0.125f, "+000.13"}, {-999.999f, "-1000.00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FPSDisplay::FormatNumber(c.value), c.text);
    }
}

// World comes first because the members after it are references to objects it owns.
struct Display {
    engine::World world;
    engine::GameObject& go = world.CreateGameObject("Fps");
    engine::Text& label = go.AddComponent<engine::Text>();
    engine::Text& second = world.CreateGameObject("Second").AddComponent<engine::Text>();
    FPSDisplay& display = go.AddComponent<FPSDisplay>();

    Display() {
        // The flag is static and outlives a display, so it is cleared on both ends; a value left
        // set would reach the next test.
        FPSDisplay::selfdestruct = false;
        display.label = &label;
        display.secondLabel = &second;
    }
    ~Display() { FPSDisplay::selfdestruct = false; }
};

TEST(FPSDisplay, WritesThePlainOrRichTextToTheChosenLabel) {
    struct Case {
        const char* name;
        bool rich, secondChosen;
        const char* prefix;
        const char* suffix;
    };
    // Only the beginning and the end of the text are compared, as the figures in between are not
    // fixed by the test. The endings also tell the forms apart: plain text closes with kB/frame,
    // rich text with MB Total.
    const Case cases[] = {
        {"plain", false, false, "+064.00 FPS\n", " kB/frame"},
        {"rich", true, false, "<color=#00ffffff>+064.00</color> FPS\n", " MB Total"},
        {"the second label always gets the plain text", true, true, "+064.00 FPS\n", " kB/frame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Display d;
        d.display.richText = c.rich;
        d.display.writeSecondLabel = c.secondChosen;
        d.world.RunFor(10.0, Frame);
        const std::string& written = c.secondChosen ? d.second.text : d.label.text;
        // The label not chosen must stay empty, which shows that the text goes to one label and
        // not to both.
        const std::string& untouched = c.secondChosen ? d.label.text : d.second.text;
        EXPECT_EQ(written.rfind(c.prefix, 0), 0u) << written;
        EXPECT_TRUE(written.ends_with(c.suffix)) << written;
        EXPECT_EQ(untouched, "");
    }
}

TEST(FPSDisplay, ToggleStopsTheTextAndDestroyAllRemovesEveryLabel) {
    Display d;
    d.world.Step(Frame);
    d.display.ToggleTextUpdate();
    // Switching off writes "FPS" to both labels at once. The next frame must leave it there.
    EXPECT_EQ(d.label.text, "FPS");
    EXPECT_EQ(d.second.text, "FPS");
    d.world.Step(Frame);
    EXPECT_EQ(d.label.text, "FPS");

    // Held as a Ref because d.go dangles once the object is destroyed, while the Ref can still be
    // asked.
    engine::Ref<engine::GameObject> object = &d.go;
    FPSDisplay::DestroyAllFPSLabels();
    d.world.Step(Frame);
    EXPECT_FALSE(object.Get());
}

TEST(RegisterStartupTypes, EveryComponentIsFoundByItsFullNameAndMade) {
    RegisterStartupTypes();
    // Registering twice must leave each type findable, so callers need not track whether it was
    // done.
    RegisterStartupTypes();
    for (const char* name : {"Quorvel.Utility.QV_LoadingManager", "Quorvel.Utility.QV_DynamicRenderScale",
                             "Quorvel.Utility.GCManualControl", "Quorvel.Utility.FBS", "Quorvel.Utility.FBSCounter",
                             "Quorvel.Utility.FPSDisplay"}) {
        SCOPED_TRACE(name);
        const engine::TypeInfo* info = engine::TypeRegistry::Global().Find(name);
        ASSERT_NE(info, nullptr);
        ASSERT_TRUE(info->create);
        EXPECT_EQ(info->create()->TypeName(), name);
    }
}

}  // namespace
}  // namespace Quorvel::Utility
