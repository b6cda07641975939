#pragma once

#include <cstdint>

namespace orvantix::enhance {

/// A channel leaves the Manual Balance adjustment truncated into a byte: values at or below 0
/// become 0, above 255 become 255.
inline std::uint8_t storeChannel(double value) {
    if (value <= 0.0) return 0;
    if (value > 255.0) return 255;
    return static_cast<std::uint8_t>(value);
}

}  // namespace orvantix::enhance
