#pragma once

#include <cstdint>

namespace orvantix::enhance {

/// Auto noise reduction advances height - 1 times (four before the filter, one per filtered row,
/// one after the normalisation), so its step is 100 / (height - 1) in single precision. A
/// picture of one row has no such step: its bar stays at 0.
inline float autoNoiseProgressStep(std::int32_t height) {
    return height > 1 ? 100.0f / static_cast<float>(height - 1) : 0.0f;
}

}  // namespace orvantix::enhance
