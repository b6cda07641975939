#pragma once

#include <cstdint>

namespace orvantix::enhance {

/// The precomputation advances once per interior row: step 100 / (height - 6).
inline float manualNoisePrecomputeStep(std::int32_t height) {
    return height > 6 ? 100.0f / static_cast<float>(height - 6) : 0.0f;
}

/// A computation advances once per interior row plus three: step 100 / (height - 3). Pictures
/// of at most 3 rows keep the bar at 0.
inline float manualNoiseComputeStep(std::int32_t height) {
    return height > 3 ? 100.0f / static_cast<float>(height - 3) : 0.0f;
}

/// Spatial scale for slider position 0..100: 1.0 at the left end, 6.0 at the right.
inline float manualNoiseSpatialScale(int position) {
    return static_cast<float>((position * 5.0) / 100.0 + 1.0);
}

}  // namespace orvantix::enhance
