#pragma once

#include <array>
#include <cmath>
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
inline float manualNoiseSpatialScale(int position) { return static_cast<float>((position * 5.0) / 100.0 + 1.0); }

/// Spatial weights of the centre and rings 1..3 at slider position 0..100: 1 for the centre,
/// exp(-0.5 x (k / s)^2) for ring k, computed in double and stored in single precision.
inline std::array<double, 4> manualNoiseRingWeights(int position) {
    const double spatialScale = manualNoiseSpatialScale(position);
    std::array<double, 4> weights = {1.0, 0.0, 0.0, 0.0};
    for (int ring = 1; ring < 4; ++ring) {
        const double relative = ring / spatialScale;
        weights[static_cast<std::size_t>(ring)] = static_cast<float>(std::exp(-0.5 * (relative * relative)));
    }
    return weights;
}

}  // namespace orvantix::enhance
