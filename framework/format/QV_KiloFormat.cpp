#include "framework/format/QV_KiloFormat.h"

#include <cmath>
#include <cstdio>
#include <string_view>

namespace Quorvel::Utility {

const std::map<int, std::string> QV_KiloFormat::units = {{0, ""}, {1, "K"}, {2, "M"}, {3, "B"}, {4, "T"}};

namespace {

struct Scaled {
    int unitIndex;
    /// The amount in its unit, cut (not rounded) to hundredths.
    int64_t hundredths;
};

// The order of operations is part of the result: the rounding of each double step decides
// texts such as 1150 -> 1.14K, and a value just below a power of 1000 can reach the next unit.
Scaled Scale(double value) {
    int k = static_cast<int>(std::log(value) / std::log(1000.0));
    double n = std::floor(value / std::pow(1000.0, k) * 100.0);
    return {k, static_cast<int64_t>(n)};
}

std::string UnitText(int k) {
    const int count = static_cast<int>(QV_KiloFormat::units.size());
    if (k < count) return QV_KiloFormat::units.at(k);
    int d = k - count;
    return {static_cast<char>(QV_KiloFormat::charA + d / 26), static_cast<char>(QV_KiloFormat::charA + d % 26)};
}

/// `tenths` as a decimal with at most one digit after the separator.
std::string TenthsText(bool negative, std::string tenths, char separator) {
    size_t first = tenths.find_first_not_of('0');
    if (first == std::string::npos) return "0";
    tenths.erase(0, first);
    char last = tenths.back();
    tenths.pop_back();
    std::string out = negative ? "-" : "";
    out += tenths.empty() ? "0" : tenths;
    if (last != '0') {
        out += separator;
        out += last;
    }
    return out;
}

// Plain printing with at most one decimal takes the value's first 15 significant digits
// and then rounds half away from zero, so 0.25 gives 0.3 and 0.35 (stored as 0.3499...) 0.4.
std::string OneDecimalText(double value, char separator) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    std::string_view text(buffer);
    std::string digits;
    digits += text[0];
    digits += text.substr(2, 14);
    int exponent = std::atoi(buffer + text.find('e') + 1);

    // The value times ten has exponent + 2 digits before its point.
    int kept = exponent + 2;
    std::string tenths;
    bool roundUp = false;
    if (kept >= 0) {
        for (int i = 0; i < kept; ++i) tenths += i < static_cast<int>(digits.size()) ? digits[i] : '0';
        roundUp = kept < static_cast<int>(digits.size()) && digits[kept] >= '5';
    }
    if (tenths.empty()) tenths = "0";
    if (roundUp) {
        int i = static_cast<int>(tenths.size()) - 1;
        while (i >= 0 && tenths[i] == '9') tenths[i--] = '0';
        if (i < 0)
            tenths.insert(tenths.begin(), '1');
        else
            ++tenths[i];
    }
    return TenthsText(value < 0, tenths, separator);
}

}  // namespace

std::string QV_KiloFormat::FormatNumber(int64_t value, char decimalSeparator) {
    if (value <= 0) return std::to_string(value);
    Scaled s = Scale(static_cast<double>(value));
    std::string out = std::to_string(s.hundredths / 100);
    int64_t cents = s.hundredths % 100;
    if (cents != 0) {
        out += decimalSeparator;
        out += static_cast<char>('0' + cents / 10);
        if (cents % 10 != 0) out += static_cast<char>('0' + cents % 10);
    }
    return out + UnitText(s.unitIndex);
}

std::string QV_KiloFormat::FormatNumberLessDecial(double value, char decimalSeparator) {
    if (!(value >= 1.0)) return OneDecimalText(value, decimalSeparator);
    if (std::isinf(value)) return "Infinity";
    Scaled s = Scale(value);
    return TenthsText(false, std::to_string((s.hundredths + 5) / 10), decimalSeparator) + UnitText(s.unitIndex);
}

}  // namespace Quorvel::Utility
