/*
 * Converts between UTC time points and fixed-width text. The formatter writes the layout that
 * Shape describes; the parser checks text against Shape before reading numbers at fixed offsets.
 */
#include "ocean/clock/Stamp.h"

#include <cstdio>

namespace ocean {
namespace {

// The shape of a stamp: 'd' a digit, anything else itself.
constexpr std::string_view Shape = "dddd-dd-ddTdd:dd:ddZ";

// Checks nothing itself: ParseStamp has to confirm the length and the digits first. For "2026" the
// value goes 2, 20, 202, 2026.
int Digits(std::string_view text, size_t at, size_t count) {
    int value = 0;
    for (size_t i = at; i < at + count; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

}  // namespace

std::string FormatStamp(UtcTime time) {
    using namespace std::chrono;
    // Rounding down rather than towards zero keeps moments before 1970 right: -0.5 s becomes -1 s,
    // so the time of day is never negative.
    const auto whole = floor<seconds>(time);
    const auto day = floor<days>(whole);
    const year_month_day date{day};
    const hh_mm_ss clock{whole - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

std::optional<UtcTime> ParseStamp(std::string_view text) {
    using namespace std::chrono;
    if (text.size() != Shape.size()) return std::nullopt;
    for (size_t i = 0; i < Shape.size(); ++i) {
        bool digit = text[i] >= '0' && text[i] <= '9';
        if (Shape[i] == 'd' ? !digit : text[i] != Shape[i]) return std::nullopt;
    }
    const year_month_day date{year{Digits(text, 0, 4)}, month{static_cast<unsigned>(Digits(text, 5, 2))},
                              day{static_cast<unsigned>(Digits(text, 8, 2))}};
    const int h = Digits(text, 11, 2), m = Digits(text, 14, 2), s = Digits(text, 17, 2);
    // The shape check lets 2026-02-30 and 25:00:00 through; they are refused here, as is a leap
    // second written as 60.
    if (!date.ok() || h > 23 || m > 59 || s > 59) return std::nullopt;
    return time_point_cast<system_clock::duration>(sys_days{date} + hours{h} + minutes{m} + seconds{s});
}

}  // namespace ocean
