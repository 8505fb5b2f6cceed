/*
 * Parses a date by trying three fixed layouts in turn, each as one chain of Reader steps that
 * stops at the first mismatch. The fields that come out go to Make, which checks their ranges and
 * builds the time point. Each attempt starts with a new Reader, because a failed chain leaves its
 * cursor partway through the text. AtEnd closes every chain, so trailing text makes a layout fail.
 */
#include "engine/net/HttpDate.h"

#include <array>
#include <cctype>

namespace engine {
namespace {

// Reads from a cursor over the text; every step fails softly by returning false.
struct Reader {
    std::string_view text;
    // Never goes past text.size(), which substr needs in order not to throw.
    size_t at = 0;

    bool Literal(std::string_view s) {
        // Near the end substr returns a shorter piece, which then fails to match. The cursor moves
        // only on success.
        if (text.substr(at, s.size()) != s) return false;
        at += s.size();
        return true;
    }
    bool Spaces(size_t atLeast) {
        size_t start = at;
        while (at < text.size() && text[at] == ' ') ++at;
        return at - start >= atLeast;
    }
    bool Number(size_t minDigits, size_t maxDigits, int& out) {
        size_t start = at;
        out = 0;
        // Stops at maxDigits even if more digits follow and leaves them for the next step to
        // reject: with a limit of 2, "123" gives 12 and the cursor stays on "3".
        while (at < text.size() && at - start < maxDigits && std::isdigit(static_cast<unsigned char>(text[at])))
            out = out * 10 + (text[at++] - '0');
        return at - start >= minDigits;
    }
    bool Word(std::string_view& out) {
        size_t start = at;
        while (at < text.size() && std::isalpha(static_cast<unsigned char>(text[at]))) ++at;
        out = text.substr(start, at - start);
        return !out.empty();
    }
    bool AtEnd() const { return at == text.size(); }
};

constexpr std::array<std::string_view, 12> Months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 7> Days = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr std::array<std::string_view, 7> LongDays = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                      "Friday", "Saturday", "Sunday"};

// The match is exact, case included, and the index counts from 0, which is why callers pass month
// + 1 to Make.
template <size_t N>
bool OneOf(std::string_view word, const std::array<std::string_view, N>& names, int& index) {
    for (size_t i = 0; i < N; ++i) {
        if (word == names[i]) {
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

bool Clock(Reader& r, int& hour, int& minute, int& second) {
    return r.Number(2, 2, hour) && r.Literal(":") && r.Number(2, 2, minute) && r.Literal(":") && r.Number(2, 2, second);
}

std::optional<std::chrono::system_clock::time_point> Make(int year, int month, int day, int hour, int minute,
                                                          int second) {
    using namespace std::chrono;
    // Holds any day number until ok() is asked, so 30 Feb or day 0 is caught by the check below.
    year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                        std::chrono::day(static_cast<unsigned>(day))};
    // A leap second reads as the last second of its minute.
    if (!date.ok() || hour > 23 || minute > 59 || second > 60) return std::nullopt;
    // 23:59:60 becomes 23:59:59 and so stays within the same day.
    if (second == 60) second = 59;
    return sys_days(date) + hours(hour) + minutes(minute) + seconds(second);
}

}  // namespace

std::optional<std::chrono::system_clock::time_point> ParseHttpDate(std::string_view text) {
    std::string_view word, monthName;
    int index = 0, day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    {
        // Sun, 06 Nov 1994 08:49:37 GMT
        Reader r{text};
        // The weekday has to be a known name but is not compared with the date.
        if (r.Word(word) && OneOf(word, Days, index) && r.Literal(", ") && r.Number(2, 2, day) && r.Literal(" ") &&
            r.Word(monthName) && OneOf(monthName, Months, month) && r.Literal(" ") && r.Number(4, 4, year) &&
            r.Literal(" ") && Clock(r, hour, minute, second) && r.Literal(" GMT") && r.AtEnd())
            return Make(year, month + 1, day, hour, minute, second);
    }
    {
        // Sunday, 06-Nov-94 08:49:37 GMT; a two-digit year is taken in the nearest century
        // that does not put it far in the future.
        Reader r{text};
        // Years 00 to 69 become 2000 to 2069 and 70 to 99 become 1970 to 1999, so 94 reads as
        // 1994.
        if (r.Word(word) && OneOf(word, LongDays, index) && r.Literal(", ") && r.Number(2, 2, day) && r.Literal("-") &&
            r.Word(monthName) && OneOf(monthName, Months, month) && r.Literal("-") && r.Number(2, 2, year) &&
            r.Literal(" ") && Clock(r, hour, minute, second) && r.Literal(" GMT") && r.AtEnd())
            return Make(year < 70 ? 2000 + year : 1900 + year, month + 1, day, hour, minute, second);
    }
    {
        // Sun Nov  6 08:49:37 1994
        Reader r{text};
        // Spaces(1) accepts both the padded "Nov  6" and the plain "Nov 16", with one or two
        // digits for the day.
        if (r.Word(word) && OneOf(word, Days, index) && r.Literal(" ") && r.Word(monthName) &&
            OneOf(monthName, Months, month) && r.Spaces(1) && r.Number(1, 2, day) && r.Literal(" ") &&
            Clock(r, hour, minute, second) && r.Literal(" ") && r.Number(4, 4, year) && r.AtEnd())
            return Make(year, month + 1, day, hour, minute, second);
    }
    return std::nullopt;
}

}  // namespace engine
