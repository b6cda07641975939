#pragma once

#include <cstdint>

namespace orvantix::enhance {

/// x rounded to the nearest integer with halves away from zero: the same result as
/// std::lround for |x| < 2^62, without the library call, for per-pixel loops. x must not be NaN.
inline std::int64_t roundHalfAway(double x) {
    const auto whole = static_cast<std::int64_t>(x);  // truncates toward zero
    // Exact: x and its truncation share sign and exponent range, so the difference is representable.
    const double fraction = x - static_cast<double>(whole);
    return whole + static_cast<std::int64_t>(fraction >= 0.5) - static_cast<std::int64_t>(fraction <= -0.5);
}

}  // namespace orvantix::enhance
