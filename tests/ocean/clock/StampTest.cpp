/*
 * Pins down the text form of a saved time in both directions. FormatStamp must give an exact
 * string and ParseStamp must read it back to the same whole second. Near misses of the form and
 * dates that do not exist must give an empty optional.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "ocean/clock/Stamp.h"
#include "tests/ocean/clock/ClockTestSupport.h"

namespace ocean {
namespace {

using namespace std::chrono;

UtcTime Utc(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return time_point_cast<system_clock::duration>(sys_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} +
                                                   seconds{s});
}

TEST(Stamp, WritesIsoUtcWithWholeSeconds) {
    struct Case {
        UtcTime time;
        const char* text;
    };
    // Fractions are rounded down, also before 1970: half a second before the epoch gives 23:59:59,
    // where cutting toward zero would give 1970-01-01T00:00:00Z.
    const Case cases[] = {
        {test::FakeEpoch(), "2026-01-01T00:00:00Z"},
        {Utc(2026, 12, 27, 14, 3, 49), "2026-12-27T14:03:49Z"},
        {Utc(2026, 12, 27, 14, 3, 49) + milliseconds(999), "2026-12-27T14:03:49Z"},
        {Utc(2024, 2, 29, 23, 59, 59), "2024-02-29T23:59:59Z"},
        {Utc(1999, 12, 31, 23, 59, 59) + seconds(1), "2000-01-01T00:00:00Z"},
        {Utc(1969, 12, 31, 23, 59, 59) + milliseconds(500), "1969-12-31T23:59:59Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatStamp(c.time), c.text);
        std::optional<UtcTime> back = ParseStamp(c.text);
        ASSERT_TRUE(back.has_value());
        // The fraction is lost in the text, so the time read back equals the input floored to
        // seconds.
        EXPECT_EQ(*back, floor<seconds>(c.time));
    }
}

TEST(Stamp, ReadsNothingButItsOwnForm) {
    // The last two entries put a plus sign and a full-width digit where a plain digit belongs,
    // which a lenient number reader might accept or misread.
    const char* rejected[] = {
        "",
        "2026-12-27T14:03:49",        // no zone
        "2026-12-27T14:03:49+00:00",  // another zone form
        "2026-12-27 14:03:49Z",
        "2026-12-27T14:03:49.5Z",
        " 2026-12-27T14:03:49Z",
        "2026-12-27T14:03:49Z ",
        "27.12.2026 14:03:49",  // a culture's own form
        "12/27/2026 2:03:49 PM",
        "2026-13-01T00:00:00Z",
        "2026-02-29T00:00:00Z",  // not a leap year
        "2026-04-31T00:00:00Z",
        "2026-00-10T00:00:00Z",
        "2026-12-27T24:00:00Z",
        "2026-12-27T23:60:00Z",
        "2026-12-27T23:59:60Z",
        "+026-12-27T14:03:49Z",
        "2026-12-27T14:03:4９Z",
    };
    for (const char* text : rejected) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseStamp(text).has_value());
    }
}

}  // namespace
}  // namespace ocean
