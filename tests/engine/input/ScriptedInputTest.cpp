/*
 * Checks the text format for timed input scripts and their playback through the input state. A
 * script is parsed as a whole into steps; once added to an input as a source, it is polled on each
 * world step and emits what has come due. The first tests cover parsing and its error messages,
 * the next follows a playback frame by frame, and the last loads from disk.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "tests/support/TestLog.h"

namespace engine {
namespace {

TEST(ScriptedInput, RejectsFaultyLinesNamingTheLine) {
    struct Case {
        const char* name;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"unknown command", "0 down 1 2\n0.5 jump 3 4\n", "script:2: unknown command 'jump'"},
        {"bad time", "soon down 1 2\n", "script:1: 'soon' is not a time"},
        {"negative time", "-1 down 1 2\n", "is not a time"},
        {"missing coordinate", "0 down 1\n", "'down' takes X Y [ID]"},
        {"extra value", "0 tap 1 2 3 4\n", "'tap' takes X Y [ID]"},
        {"drag without duration", "# comment\n\n0 drag 1 2 3 4\n", "script:3: 'drag' takes"},
        {"key without name", "0 key\n", "'key' takes a key name"},
        {"zero screen", "0 screen 0 800\n", "'screen' takes a width and a height above 0"},
        {"time only", "1.5\n", "a step needs a time and a command"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture has to exist before LoadText runs, since the message goes to the log and not
        // to the caller.
        test::LogCapture log;
        ScriptedInput script;
        EXPECT_FALSE(script.LoadText(c.text));
        EXPECT_EQ(script.stepCount(), 0u);
        EXPECT_TRUE(log.Contains(c.message, LogLevel::Error)) << (log.errors().empty() ? "" : log.errors().front());
    }
}

TEST(ScriptedInput, AcceptsEveryCommandWithCommentsAndBlankLines) {
    test::LogCapture log;
    ScriptedInput script;
    ASSERT_TRUE(
        script.LoadText("# all commands\n"
                        "0 screen 1080 1920\n"
                        "0.1 down 10 20\n"
                        "0.2 move 15 20   # trailing comment\n"
                        "0.3 up 15 20\n"
                        "\n"
                        "0.4 tap 100 100 2\n"
                        "0.5 drag 0 0 100 0 0.5 1\n"
                        "1.2 key Escape\n"
                        "1.3 keydown Space\n"
                        "1.4 keyup Space\n"
                        "1.5 cancel 4\n"));
    // Ten commands give ten steps; the comment line and the blank line add none.
    EXPECT_EQ(script.stepCount(), 10u);
    // The drag starts at 0.5 and lasts 0.5, so it is over at 1.0 and the cancel at 1.5 sets the
    // duration.
    EXPECT_DOUBLE_EQ(script.duration(), 1.5);
    EXPECT_TRUE(log.errors().empty());
}

TEST(ScriptedInput, PlaysStepsAtTheirTimesIntoTheInputState) {
    // Frames of 0.125 s keep every time exact.
    World world;
    Input& in = Input::Of(world);
    auto script = std::make_unique<ScriptedInput>();
    ASSERT_TRUE(
        script->LoadText("0 screen 1080 1920\n"
                         "0.125 tap 540 960\n"
                         "0.5 drag 100 100 500 100 0.25\n"
                         "1 key Space\n"));
    // The input now owns the script, so only this reference can still ask whether it has finished.
    ScriptedInput& s = static_cast<ScriptedInput&>(in.AddSource(std::move(script)));
    const double dt = 0.125;

    world.Step(dt);  // t = 0 at the first poll: the screen size applies
    EXPECT_EQ(in.screenSize(), (Vector2{1080, 1920}));
    EXPECT_FALSE(in.GetPointer());

    world.Step(dt);  // 0.125
    EXPECT_TRUE(in.GetPointerDown());
    EXPECT_EQ(in.pointerPosition(), (Vector2{540, 960}));
    // At 0.25 the tap's release shows up, one frame after its press.
    world.Step(dt);
    EXPECT_TRUE(in.GetPointerUp());

    world.Step(dt);
    world.Step(dt);  // 0.5: the drag presses at its start
    EXPECT_TRUE(in.GetPointerDown());
    EXPECT_EQ(in.pointerPosition(), (Vector2{100, 100}));
    // At 0.625 the drag is half done: x is 100 + 400 * 0.5 = 300, which is 200 past the last
    // frame.
    world.Step(dt);  // half way
    EXPECT_TRUE(in.GetPointer());
    EXPECT_FLOAT_EQ(in.pointerPosition().x, 300.0f);
    EXPECT_FLOAT_EQ(in.pointerDelta().x, 200.0f);
    world.Step(dt);  // the end moves and releases
    EXPECT_TRUE(in.GetPointerUp());
    EXPECT_EQ(in.pointerPosition(), (Vector2{500, 100}));
    // The drag is over at 0.75, but the key step at 1 is still to come.
    EXPECT_FALSE(s.finished());

    world.Step(dt);
    world.Step(dt);  // 1.0
    EXPECT_TRUE(in.GetKeyDown("Space"));
    // The key's release follows its press by one frame, and with it the script has nothing left to
    // play.
    world.Step(dt);
    EXPECT_TRUE(in.GetKeyUp("Space"));
    EXPECT_TRUE(s.finished());
}

TEST(ScriptedInput, LoadsTheDocumentedExampleFile) {
    ScriptedInput script;
    ASSERT_TRUE(script.LoadFile(std::string(OFFSHORE_SOURCE_DIR) + "/tests/engine/input/data/example.script"));
    EXPECT_GT(script.stepCount(), 0u);
    // Created after the successful load, so the error found below can only come from the missing
    // file.
    test::LogCapture log;
    ScriptedInput missing;
    EXPECT_FALSE(missing.LoadFile("/nonexistent/input.script"));
    EXPECT_TRUE(log.Contains("cannot open '/nonexistent/input.script'", LogLevel::Error));
}

}  // namespace
}  // namespace engine
