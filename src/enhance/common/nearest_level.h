#pragma once

#include <cstdint>

namespace orvantix::enhance {

/// nearest(value) limited to 0..255, halves away from zero: the same result as std::lround for
/// every value in range, without a library call per value (the difference between a value of at
/// most 255 and its truncation is exact).
inline std::uint8_t nearestLevel(double value) {
    if (!(value > 0.0)) return 0;
    if (value >= 255.0) return 255;
    const int whole = static_cast<int>(value);
    return static_cast<std::uint8_t>(whole + (value - whole >= 0.5 ? 1 : 0));
}

}  // namespace orvantix::enhance
