#pragma once
// Conversions the editors apply to numbers that may come from a foreign file: a float field can
// hold anything (NaN, infinities, huge values), and a cast of such a double to int is undefined.

#include <algorithm>
#include <cmath>

namespace halvex {

// Far beyond any value an editor shows, and small enough that sums and steps of two such values
// cannot overflow an int.
inline constexpr int kShownValueLimit = 1'000'000'000;

// Truncation toward zero, as a cast would do for values in range; NaN gives 0 and anything
// beyond the limit stops there.
[[nodiscard]] inline int TruncateShown(double v) {
    if (std::isnan(v)) return 0;
    const double limit = kShownValueLimit;
    return static_cast<int>(std::clamp(v, -limit, limit));
}

}  // namespace halvex
