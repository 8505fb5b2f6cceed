/*
 * Runs the built program as a separate process through the shell and checks what a user would see:
 * exit code, output, screenshot and save file. RunProgram puts the command together and collects
 * the output in a log, which the tests then search. Tests that need a window run under a virtual
 * display and are skipped where the tools for it are not installed.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/storage/Preferences.h"
#include "game/DemoCounter.h"
#include "tests/e2e/demo/DemoContent.h"

namespace {

namespace fs = std::filesystem;

const std::string Program = OFFSHORE_PROGRAM;

// Nothing is special to the shell inside single quotes except the quote itself, so each one closes
// the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

/// Runs the program with the arguments (output kept in `log`) and returns its exit code.
int RunProgram(const std::string& args, const fs::path& log, const std::string& prefix = {}) {
    // The prefix and the arguments go in unquoted so that they can hold several words, such as
    // variable settings and a wrapper command; callers quote the paths in them. The error stream
    // is joined after the output is redirected, so both end up in the log.
    std::string command = prefix + Quote(Program) + " " + args + " >" + Quote(log.string()) + " 2>&1";
    int status = std::system(command.c_str());
    // system() returns a wait status, not an exit code, so it has to be unpacked; -1 stands for a
    // shell that did not exit normally and matches no expected code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(const fs::path& file) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool OnPath(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

class OffshoreProgram : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("offshore-program-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        Content = app::test::MakeDemoContent(folder).string();
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string DataDir() const { return "--data-dir " + Quote((folder / "save").string()); }
    fs::path folder;
    std::string Content;
};

TEST_F(OffshoreProgram, ExitCodesForHelpBadOptionsValidationAndAHeadlessRun) {
    fs::create_directories(folder / "broken" / "scenes");
    // The list names a scene that has no file, which validation must report with exit code 1; code
    // 2 is for bad options and a missing content folder.
    std::ofstream(folder / "broken" / "scenes" / "build.json") << R"({"scenes": ["Nowhere"]})";
    for (const char* sub : {"scenes", "assets", "templates"}) fs::create_directories(folder / "clean" / sub);
    std::ofstream(folder / "clean" / "scenes" / "build.json") << R"({"scenes": []})";
    struct Case {
        const char* name;
        std::string args;
        int exitCode;
        const char* outputPart;
    };
    // The last case must report 30 s x 60 = 1800 frames.
    const Case cases[] = {
        {"help", "--help", 0, "Usage: offshore"},
        {"unknown option", "--fast", 2, "unknown option '--fast'"},
        {"bad value", "--seconds soon", 2, "bad value for --seconds"},
        {"missing content", "--headless --content " + Quote((folder / "none").string()) + " " + DataDir(), 2,
         "no content folder"},
        {"clean content", "--validate --content " + Quote((folder / "clean").string()), 0, "Content is clean"},
        {"broken content", "--validate --content " + Quote((folder / "broken").string()), 1, "no scene file"},
        {"thirty headless seconds", "--headless --seconds 30 --content " + Quote(Content) + " " + DataDir(), 0,
         "after 1800 frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path log = folder / "out.txt";
        EXPECT_EQ(RunProgram(c.args, log), c.exitCode);
        std::string out = ReadAll(log);
        EXPECT_NE(out.find(c.outputPart), std::string::npos) << out;
        // Sanitizer reports carry this word, so in a build with sanitizers a finding fails the
        // case even when the exit code is the expected one.
        EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out;
    }
}

TEST_F(OffshoreProgram, AScreenshotInAVirtualDisplayIsTheWindowsSizeAndShowsTheScene) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    fs::path shot = folder / "out.png";
    fs::path log = folder / "out.txt";
    // The shot is due at 1 s and the run ends at 1.1 s, which leaves time to take it. The virtual
    // screen of 1024 x 1024 has room for the whole 450 x 800 window, and the dummy driver removes
    // the need for a sound device.
    int code = RunProgram(
        "--screenshot " + Quote(shot.string()) + " --at 1 --seconds 1.1 --content " + Quote(Content) + " " + DataDir(),
        log, "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1024x1024x24' ");
    std::string out = ReadAll(log);
    ASSERT_EQ(code, 0) << out;
    EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out;

    png_image image{};
    // libpng's simplified reader needs the version set before the call that reads the header. The
    // format is chosen after that call and before the buffer is sized, as PNG_IMAGE_SIZE depends
    // on it: 450 x 800 x 4 = 1,440,000 bytes.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, shot.string().c_str())) << image.message;
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) << image.message;
    EXPECT_EQ(image.width, 450u);
    EXPECT_EQ(image.height, 800u);
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        // Packs red, green and blue into one number and leaves alpha out, so pixels that differ
        // just in alpha count as one colour.
        colours.insert(uint32_t(pixels[i]) << 16 | uint32_t(pixels[i + 1]) << 8 | pixels[i + 2]);
    }
    // Water, sky, lit boxes, text and a button give far more than a handful of colours.
    EXPECT_GT(colours.size(), 100u);
}

TEST_F(OffshoreProgram, AStopRequestToTheWindowSavesAndEndsCleanly) {
    if (!OnPath("xvfb-run") || !OnPath("timeout")) GTEST_SKIP() << "xvfb-run or timeout is not installed";
    // SDL turns the stop request into the same quit event as the window's close button.
    std::ofstream(folder / "tap.script") << "0.3 tap 225 92\n";
    fs::path log = folder / "out.txt";
    // No --seconds is given, so the run lasts until timeout sends TERM after 5 s, well past the
    // tap at 0.3 s. With --preserve-status the program's own exit code comes back instead of
    // timeout's 124, so 0 means that it ended by itself in good order.
    int code = RunProgram(
        "--content " + Quote(Content) + " " + DataDir() + " --script " + Quote((folder / "tap.script").string()), log,
        "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1024x1024x24' timeout --preserve-status -s TERM 5 ");
    std::string out = ReadAll(log);
    EXPECT_EQ(code, 0) << out;
    EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out;
    engine::Preferences::OpenResult saved = engine::Preferences::Open((folder / "save").string());
    ASSERT_TRUE(saved.store) << saved.error;
    // The store is read from disk after the process has gone, so a count of 1 proves that the tap
    // was counted and saved before the exit.
    EXPECT_EQ(saved.store->GetInt(game::DemoCounter::SaveKey), 1);
}

}  // namespace
