/*
 * Feeds date strings to ParseHttpDate and compares the result, in whole seconds since the Unix
 * epoch, with known values. Strings outside the three accepted forms must give an empty result.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/net/HttpDate.h"

namespace engine {
namespace {

long long Seconds(std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

TEST(HttpDate, TheThreeFormsReadAsUtcAndAnythingElseAsNothing) {
    constexpr long long Nov6of1994 = 784111777;  // 1994-11-06T08:49:37Z
    struct Case {
        const char* text;
        // The sentinel works because no case expects a moment before 1970.
        long long expected;  // -1: nothing
    };
    // Two-digit years are resolved to a century: 94 gives 1994 and 09 gives 2009. The leap second
    // 23:59:60 reads as 1798761599, the same as 23:59:59. The rejected rows differ from a valid
    // form in small ways, such as a one-digit day, a lower-case month, hour 24 or 31 February.
    const Case cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", Nov6of1994},
        {"Sunday, 06-Nov-94 08:49:37 GMT", Nov6of1994},
        {"Sun Nov  6 08:49:37 1994", Nov6of1994},
        {"Sun Nov 16 08:49:37 1994", Nov6of1994 + 10 * 86400},
        {"Sun, 27 Dec 2026 14:03:49 GMT", 1798380229},
        {"Thursday, 01-Jan-09 00:00:00 GMT", 1230768000},
        {"Thu, 31 Dec 2026 23:59:60 GMT", 1798761599},
        {"Sun, 06 Nov 1994 08:49:37 UTC", -1},
        {"Sun, 06 Nov 1994 08:49:37 +0000", -1},
        {"Sun, 6 Nov 1994 08:49:37 GMT", -1},
        {"Sun, 06 nov 1994 08:49:37 GMT", -1},
        {"Son, 06 Nov 1994 08:49:37 GMT", -1},
        {"Sun, 31 Feb 2026 08:49:37 GMT", -1},
        {"Sun, 06 Nov 1994 24:00:00 GMT", -1},
        {"Sun, 06 Nov 1994 08:49:37 GMT trailing", -1},
        {"", -1},
        {"1994-11-06T08:49:37Z", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = ParseHttpDate(c.text);
        if (c.expected < 0) {
            EXPECT_FALSE(parsed.has_value());
        } else {
            ASSERT_TRUE(parsed.has_value());
            EXPECT_EQ(Seconds(*parsed), c.expected);
        }
    }
}

}  // namespace
}  // namespace engine
