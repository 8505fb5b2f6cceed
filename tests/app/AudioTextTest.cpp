/*
 * Checks two small helpers with tables of cases: resampling of interleaved audio by a pitch
 * factor, and decoding of UTF-8 into code points, broken input included.
 */
#include <gtest/gtest.h>

#include "app/Resample.h"
#include "app/Utf8.h"

namespace app {
namespace {

TEST(Resample, PitchChangesTheLengthAndKeepsTheShape) {
    // A stereo ramp: left rises, right falls.
    std::vector<int16_t> frames;
    for (int i = 0; i < 100; ++i) {
        frames.push_back(static_cast<int16_t>(i * 100));
        frames.push_back(static_cast<int16_t>(-i * 100));
    }
    struct Case {
        float pitch;
        size_t frames;
    };
    // The length is the source length divided by the pitch, rounded down: 100 / 1.5 gives 66
    // frames.
    for (Case c : {Case{1.0f, 100}, Case{2.0f, 50}, Case{0.5f, 200}, Case{1.5f, 66}}) {
        SCOPED_TRACE(c.pitch);
        std::vector<int16_t> out = ResampleForPitch(frames, 2, c.pitch);
        ASSERT_EQ(out.size(), c.frames * 2);
        // Frame i of the result is frame i * pitch of the source, channels kept apart.
        size_t probe = c.frames / 3;
        // At pitch 1.5 the probe is frame 66 / 3 = 22, which reads source frame 33, so left is
        // about 3300 and right about -3300. Mixed-up channels would flip the signs.
        EXPECT_NEAR(out[probe * 2], probe * c.pitch * 100, 1.0);
        EXPECT_NEAR(out[probe * 2 + 1], -(probe * c.pitch * 100), 1.0);
    }
    EXPECT_TRUE(ResampleForPitch({}, 2, 1.5f).empty());
}

TEST(Utf8, DecodesEveryLengthAndReplacesBrokenBytes) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<uint32_t> codepoints;
    };
    // Each byte that cannot be decoded gives its own replacement character, so the two bytes left
    // of a cut three-byte sequence give two, and decoding goes on with the next byte.
    const Case cases[] = {
        {"ascii", "Ab", {'A', 'b'}},
        {"two bytes", "\xC3\xA9", {0xE9}},
        {"three bytes", "\xE2\x82\xAC", {0x20AC}},
        {"four bytes", "\xF0\x9F\x90\x9F", {0x1F41F}},
        {"cut short", "a\xE2\x82", {'a', 0xFFFD, 0xFFFD}},
        {"stray continuation", "\x80z", {0xFFFD, 'z'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeUtf8(c.text), c.codepoints);
    }
}

}  // namespace
}  // namespace app
