/*
 * Plays the demo scene headless in this process, from session creation through scripted taps to
 * shutdown, and checks what the world, the label and the log then show. The fixture gives each
 * test its own copy of the content and its own save folder. Sessions made within one test share
 * that save folder, which is how a restart is played out.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Session.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Text.h"
#include "game/DemoCounter.h"
#include "tests/e2e/demo/DemoContent.h"
#include "tests/support/TestLog.h"

namespace app {
namespace {

namespace fs = std::filesystem;

/// A fresh folder under the system's temporary folder, removed with the fixture.
class DemoScene : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so different tests do not share a folder; removing
        // it first clears what an interrupted run may have left.
        folder = fs::temp_directory_path() /
                 ("offshore-e2e-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        content = test::MakeDemoContent(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    Options OptionsFor(std::string script = {}) const {
        Options o;
        o.headless = true;
        o.contentDir = content.string();
        // The path stays the same for each call within a test, so a later session finds the save
        // of an earlier one.
        o.dataDir = (folder / "save").string();
        if (!script.empty()) {
            std::ofstream(folder / "input.script") << script;
            o.scriptFile = (folder / "input.script").string();
        }
        return o;
    }

    static std::string LabelText(engine::World& world) {
        engine::GameObject* label = world.Find("Canvas/Header/Label");
        engine::Text* text = label ? label->GetComponent<engine::Text>() : nullptr;
        // A missing label gives a text no expectation matches, so the check fails with a readable
        // message instead of crashing on a null pointer.
        return text ? text->text : "<no label>";
    }

    fs::path folder;
    fs::path content;
};

TEST_F(DemoScene, BootsWithItsCameraBoxesAndUiAndNoErrors) {
    // Capturing starts before the session is created, so errors logged while booting count too.
    engine::test::LogCapture log;
    Session::Result run = Session::Create(OptionsFor());
    ASSERT_TRUE(run.session) << run.error;
    engine::World& world = run.session->world();
    world.RunFor(1.0, 1.0 / 60.0);
    engine::RenderSystem& render = engine::RenderSystem::Of(world);
    ASSERT_NE(render.mainCamera(), nullptr);
    EXPECT_GE(render.renderers().size(), 5u);  // water, three crates, a buoy, the spray
    EXPECT_EQ(LabelText(world), "Clicks: 0");
    run.session->Shutdown();
    // The session is shut down first so that its closing errors are included. The message after <<
    // is built just when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

TEST_F(DemoScene, AScriptedTapOnTheButtonCountsAndTheCountSurvivesARestartUntilFresh) {
    // The button sits 56 px above the bottom centre of the 450 x 800 screen, 72 px tall.
    const std::string tap = "0.5 tap 225 92\n1.0 tap 225 92\n";
    {
        // The taps at (225, 92) hit the button's centre: 450 / 2 across, and 56 + 72 / 2 up from
        // the bottom. Running 2 s covers both, at 0.5 s and 1.0 s. The inner scope destroys this
        // session before the next one opens the same save folder.
        Session::Result run = Session::Create(OptionsFor(tap));
        ASSERT_TRUE(run.session) << run.error;
        run.session->world().RunFor(2.0, 1.0 / 60.0);
        EXPECT_EQ(LabelText(run.session->world()), "Clicks: 2");
        run.session->Shutdown();  // the quit flushes the save
    }
    {
        // No script this time, so the two clicks can come only from the save.
        Session::Result run = Session::Create(OptionsFor());
        ASSERT_TRUE(run.session) << run.error;
        run.session->world().Step(1.0 / 60.0);
        EXPECT_EQ(LabelText(run.session->world()), "Clicks: 2");
    }
    Options fresh = OptionsFor();
    // The folder still holds the count of 2, so a label of 0 shows that the option discarded it.
    fresh.fresh = true;
    Session::Result run = Session::Create(fresh);
    ASSERT_TRUE(run.session) << run.error;
    run.session->world().Step(1.0 / 60.0);
    EXPECT_EQ(LabelText(run.session->world()), "Clicks: 0");
}

TEST_F(DemoScene, SessionsRefuseWhatCannotBePlayed) {
    engine::test::LogCapture log;
    struct Case {
        const char* name;
        Options options;
        int exitCode;
        const char* errorPart;
    };
    Options noContent = OptionsFor();
    noContent.contentDir = (folder / "missing").string();
    Options badScript = OptionsFor("0 jump 1 2\n");
    // This folder has a valid build list that names no scene, so it passes as content and fails
    // later, with ExitFailure instead of ExitUsage.
    fs::create_directories(folder / "empty" / "scenes");
    std::ofstream(folder / "empty" / "scenes" / "build.json") << R"({"scenes": []})";
    Options noScenes = OptionsFor();
    noScenes.contentDir = (folder / "empty").string();
    const Case cases[] = {
        {"no content folder", noContent, ExitUsage, "no content folder"},
        {"a script that does not parse", badScript, ExitUsage, "cannot be played"},
        {"no scene in the build list", noScenes, ExitFailure, "no scene to play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session::Result run = Session::Create(c.options);
        EXPECT_FALSE(run.session);
        EXPECT_EQ(run.exitCode, c.exitCode);
        // Matching a fragment proves that the session was refused for the expected reason and not
        // for some other one.
        EXPECT_NE(run.error.find(c.errorPart), std::string::npos) << run.error;
    }
}

TEST_F(DemoScene, TheSecondsOptionStopsTheRunOnTime) {
    Options o = OptionsFor();
    o.seconds = 0.5;
    Session::Result run = Session::Create(o);
    ASSERT_TRUE(run.session);
    int frames = 0;
    while (!run.session->ShouldStop()) {
        run.session->world().Step(1.0 / 60.0);
        ++frames;
    }
    // 0.5 s at 60 steps a second is 30 frames; the stop is asked for before each step, so one
    // frame more or less would show here.
    EXPECT_EQ(frames, 30);
}

}  // namespace
}  // namespace app
