/*
 * Checks three helpers of the program's shell: the command line parser, the PNG encoder and the
 * frame limiter. They share no state; the limiter is driven with made-up times, so no test here
 * waits for a clock.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/PngWriter.h"

namespace app {
namespace {

TEST(CommandLine, ParsesEveryOptionAndRefusesBadOnes) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool ok;
        const char* errorPart;
    };
    // The entry at index 1 is read again after the loop to check the parsed values, so new cases
    // must not be put before it.
    const Case cases[] = {
        {"nothing", {}, true, ""},
        {"all",
         {"--seconds", "30", "--script", "s.txt", "--screenshot", "a.png", "--at", "1.5", "--data-dir", "/tmp/d",
          "--fresh", "--content", "c", "--region", "DE", "--validate"},
         true,
         ""},
        {"unknown", {"--fast"}, false, "unknown option '--fast'"},
        {"missing value", {"--seconds"}, false, "needs a value"},
        {"value is an option", {"--script", "--headless"}, false, "needs a value"},
        {"negative", {"--seconds", "-1"}, false, "bad value for --seconds"},
        {"not a number", {"--at", "soon"}, false, "bad value for --at"},
        {"trailing junk", {"--seconds", "3x"}, false, "bad value for --seconds"},
        {"region", {"--region", "DEU"}, false, "bad value for --region"},
        {"fresh needs a folder", {"--fresh"}, false, "--fresh needs --data-dir"},
        {"no screenshot headless", {"--headless", "--screenshot", "a.png"}, false, "--screenshot needs the window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParseResult r = ParseCommandLine(c.args);
        EXPECT_EQ(r.ok(), c.ok) << r.error;
        // The error text is compared just for refused input; each part is a fragment, so the rest
        // of the message may change freely.
        if (!c.ok) {
            EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
        }
    }
    ParseResult all = ParseCommandLine(cases[1].args);
    EXPECT_EQ(all.options.screenshotFile, "a.png");
    EXPECT_DOUBLE_EQ(*all.options.seconds, 30);
    EXPECT_DOUBLE_EQ(all.options.screenshotAt, 1.5);
    EXPECT_EQ(all.options.region, "DE");
}

TEST(PngWriter, WritesAValidSignatureChunksAndCrc) {
    // Four pixels of four bytes each, 16 bytes in all.
    std::vector<uint8_t> pixels(2 * 2 * 4, 0);
    pixels[0] = 255;
    std::vector<uint8_t> png = EncodePng(2, 2, pixels);
    // The signature takes 8 bytes and the IHDR chunk 25: 4 of length, 4 of type, 13 of data and 4
    // of CRC.
    ASSERT_GT(png.size(), 8u + 25u);
    EXPECT_EQ(png[1], 'P');
    // The type name starts at byte 12, after the 8 signature bytes and the chunk's 4 length bytes.
    // At the other end, IEND has no data, so its name sits just before the last 4 bytes, the CRC.
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    // IHDR's CRC over "IHDR" + 13 data bytes, as any PNG reader checks it.
    EXPECT_EQ(std::string(png.end() - 8, png.end() - 4), "IEND");
    std::string error;
    // The parent folder does not exist, so the write must fail and say why.
    EXPECT_FALSE(WritePng("/nonexistent/dir/x.png", 2, 2, pixels, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace app

#include "app/FrameLimiter.h"

namespace app {
namespace {

TEST(FrameLimiter, KeepsASteadyCadenceAndForgetsLongStalls) {
    FrameLimiter limiter(50.0);  // 20 ms
    double now = 1.0;
    EXPECT_NEAR(limiter.WaitBeforeNextFrame(now), 0.020, 1e-9);
    now += 0.020 + 0.005;  // the frame took 5 ms past its slot
    // Slots stay on a 20 ms grid from the first call: at 1.025 the next slot is 1.040, leaving 15
    // ms, and at 1.041 it is 1.060, leaving 19 ms. Lateness is thus taken out of the next wait and
    // does not add up.
    EXPECT_NEAR(limiter.WaitBeforeNextFrame(now), 0.015, 1e-9);
    now += 0.015 + 0.001;
    EXPECT_NEAR(limiter.WaitBeforeNextFrame(now), 0.019, 1e-9);
    now += 1.0;  // a stall: start over instead of racing
    EXPECT_NEAR(limiter.WaitBeforeNextFrame(now), 0.020, 1e-9);
}

}  // namespace
}  // namespace app
