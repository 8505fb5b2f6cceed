#include "ocean/resources/ResourceTypes.h"

#include <cmath>
#include <limits>

namespace ocean {

int64_t WholeAmount(double amount) {
    if (std::isnan(amount)) return 0;
    // 2^63 is exact as a double; anything at or past it does not fit.
    constexpr double Limit = 9223372036854775808.0;
    if (amount >= Limit) return std::numeric_limits<int64_t>::max();
    if (amount <= -Limit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(amount);
}

}  // namespace ocean
