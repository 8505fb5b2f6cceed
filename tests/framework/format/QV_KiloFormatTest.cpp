/*
 * Pins down the short text of amounts from two formatters: one takes integers and cuts to two
 * decimals, the other takes doubles and rounds to one. Both move to a larger unit at each factor
 * of a thousand and accept the decimal separator as an argument. The expected strings are exact
 * because floating-point steps can decide the last digit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "framework/format/QV_KiloFormat.h"

namespace Quorvel::Utility {
namespace {

struct IntCase {
    int64_t value;
    const char* text;
    char separator = '.';
};

TEST(QV_KiloFormat, FormatNumberTable) {
    // Decimals are cut and trailing zeros dropped: 1999 stays at 1.99K, and 1005 loses its 0.005
    // and prints no decimals.
    const IntCase cases[] = {
        {0, "0"},
        {-5, "-5"},
        {999, "999"},
        {1000, "1K"},
        {1005, "1K"},
        {1010, "1.01K"},
        {1234, "1.23K"},
        {1999, "1.99K"},
        // The double steps cut these one hundredth low; that is the intended text.
        {1130, "1.12K"},
        {1150, "1.14K"},
        {2010, "2K"},
        {2300, "2.29K"},
        {999'999, "999.99K"},
        {1'000'000, "1M"},
        {1'500'000, "1.5M"},
        {999'999'999, "999.99M"},
        {2'147'483'647, "2.14B"},
        {1234, "1,23K", ','},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(QV_KiloFormat::FormatNumber(c.value, c.separator), c.text);
    }
}

TEST(QV_KiloFormat, FormatNumberTakesAmountsBeyondThirtyTwoBits) {
    EXPECT_EQ(QV_KiloFormat::FormatNumber(int64_t{3'000'000'000}), "3B");
    EXPECT_EQ(QV_KiloFormat::FormatNumber(int64_t{1'000'000'000'000}), "1T");
    EXPECT_EQ(QV_KiloFormat::FormatNumber(std::numeric_limits<int64_t>::max()), "9.22ab");
    // Negative amounts are written in full without a unit. The minimum has no positive counterpart
    // in 64 bits, so negating it first would overflow.
    EXPECT_EQ(QV_KiloFormat::FormatNumber(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
}

struct RealCase {
    double value;
    const char* text;
};

TEST(QV_KiloFormat, FormatNumberLessDecialTable) {
    // The unit is chosen before the rounding: 999'999 becomes 999.999 with K, rounds to 1000 and
    // is not carried on to 1M. 1250 gives 1.3K because 1.25 is an exact half in binary, while 1.15
    // has no exact double and ends up at 1.1.
    const RealCase cases[] = {
        {0.04, "0"},
        {0.05, "0.1"},
        {0.95, "1"},
        {0.25, "0.3"},
        {0.35, "0.4"},
        {0, "0"},
        {-3.5, "-3.5"},
        {1049, "1K"},
        {1050, "1.1K"},
        {1999, "2K"},
        {1150, "1.1K"},
        {1250, "1.3K"},
        {999'999, "1000K"},
        {1e12, "1T"},
        {1e15, "1aa"},
        {1.5e15, "1.5aa"},
        {2.6e16, "26aa"},
        // The rounded logarithm already reaches the next unit here.
        {999'999'999'999'999.0, "1aa"},
        {1e18, "1ab"},
        {1e30, "1af"},
    };
    for (const RealCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(QV_KiloFormat::FormatNumberLessDecial(c.value), c.text);
    }
}

TEST(QV_KiloFormat, UnitsPastTrillionCountTwoLettersFromAa) {
    // The letters count in base 26 from aa at 1e15. 1e93 lies (93 - 15) / 3 = 26 steps further,
    // which turns the first letter to b. The largest double is about 179.8e306, 97 steps on, and
    // 97 = 3 * 26 + 19 gives d and t.
    EXPECT_EQ(QV_KiloFormat::FormatNumberLessDecial(1e93), "1ba");
    EXPECT_EQ(QV_KiloFormat::FormatNumberLessDecial(std::numeric_limits<double>::max()), "179.8dt");
}

TEST(QV_KiloFormat, PlainValuesBelowOne) {
    // Negative values get no unit at any size here, and one that rounds to zero loses its minus
    // sign.
    const RealCase cases[] = {
        {-0.04, "0"}, {-0.05, "-0.1"}, {-1234.56, "-1234.6"}, {-1e20, "-100000000000000000000"}, {0.999, "1"},
    };
    for (const RealCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(QV_KiloFormat::FormatNumberLessDecial(c.value), c.text);
    }
}

TEST(QV_KiloFormat, SeparatorIsTheOnePassedIn) {
    EXPECT_EQ(QV_KiloFormat::FormatNumberLessDecial(1.5e6, ','), "1,5M");
    EXPECT_EQ(QV_KiloFormat::FormatNumberLessDecial(0.25, ','), "0,3");
}

TEST(QV_KiloFormat, NonFiniteInputGivesAWordNotACrash) {
    EXPECT_EQ(QV_KiloFormat::FormatNumberLessDecial(std::nan("")), "NaN");
    EXPECT_EQ(QV_KiloFormat::FormatNumberLessDecial(std::numeric_limits<double>::infinity()), "Infinity");
    EXPECT_EQ(QV_KiloFormat::FormatNumberLessDecial(-std::numeric_limits<double>::infinity()), "-Infinity");
}

}  // namespace
}  // namespace Quorvel::Utility
