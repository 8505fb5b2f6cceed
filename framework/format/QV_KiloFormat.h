#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Quorvel::Utility {

/// Short amount texts by powers of 1000 (1234 becomes "1.23K"). The separator is passed in,
/// never taken from the process locale.
class QV_KiloFormat {
public:
    /// The letter a: units past "T" are two letters counted up from "aa".
    static constexpr int charA = 97;
    static const std::map<int, std::string> units;

    /// Whole amounts, up to two decimals; 0 and below are printed as plain integers.
    static std::string FormatNumber(int64_t value, char decimalSeparator = '.');
    /// Real amounts, at most one decimal; values below 1 are printed plainly.
    static std::string FormatNumberLessDecial(double value, char decimalSeparator = '.');
};

}  // namespace Quorvel::Utility
