/*
 * Declares the path-specific kernels and the plane layout they share. One row's ring sums are a
 * block of six planes of planeValues floats. Ring k's weights sit at plane 2k-2 and its values at
 * plane 2k-1. Within a plane, the value index is 3 × (x - firstColumn) + channel.
 * ringSumsOfRowPortable and the AVX-512 kernel write this layout, and the filter kernels read it
 * back through RingSumPlanes.
 */
#pragma once

// The forms behind manual_noise_filter.h, for its dispatch only: the vector ones, and the
// portable ring-sums loop that is built both as the Generic path and, in
// manual_noise_filter_avx2.cpp, for AVX2.

#include <cstddef>
#include <cstdint>

#include "enhance/noise/manual_noise_filter.h"
#include "enhance/noise/range_filter_kernel.h"

namespace orvantix::enhance::manual_noise {

void ringSumsOfRowAvx2(const std::uint8_t* row, std::ptrdiff_t rowBytes, const kernel::LevelPairTable& table,
                       std::int32_t firstColumn, std::int32_t endColumn, float* planes, std::size_t planeValues);
// This kernel takes the packed pairs instead of the level-pair table.
void ringSumsOfRowAvx512(const std::uint8_t* row, std::ptrdiff_t rowBytes, const kernel::PackedLevelPairs& table,
                         std::int32_t firstColumn, std::int32_t endColumn, float* planes, std::size_t planeValues);
void filterFromRingSumsAvx2(const float* planes, std::size_t planeValues, const std::uint8_t* levels,
                            const CentreValues& centres, std::size_t count, const double ringWeights[4], float* out,
                            ValueRange& range);

/// The six ring-sum planes of a row.
struct RingSumPlanes {
    const float* w1;
    const float* v1;
    const float* w2;
    const float* v2;
    const float* w3;
    const float* v3;
    // `planes` must hold 6 × planeValues floats, in the order W1, V1, W2, V2, W3, V3.
    RingSumPlanes(const float* planes, std::size_t planeValues)
        : w1(planes),
          v1(planes + planeValues),
          w2(planes + 2 * planeValues),
          v2(planes + 3 * planeValues),
          w3(planes + 4 * planeValues),
          v3(planes + 5 * planeValues) {}
};

[[gnu::always_inline]] inline void ringSumsOfRowPortable(const std::uint8_t* row, std::ptrdiff_t rowBytes,
                                                         const kernel::LevelPairTable& table, std::int32_t firstColumn,
                                                         std::int32_t endColumn, float* planes,
                                                         std::size_t planeValues) {
    for (std::int32_t x = firstColumn; x < endColumn; ++x) {
        // Each pixel's sums come from its 3-byte-per-pixel position in the row, x × 3 bytes from
        // `row`.
        const kernel::RingSums sums =
            kernel::ringSumsOfLevels(row + 3 * static_cast<std::ptrdiff_t>(x), rowBytes, table);
        // For example, firstColumn = 3 and x = 5 give offset 6 in every plane: channels 6, 7 and
        // 8.
        float* out = planes + 3 * static_cast<std::size_t>(x - firstColumn);
        for (int ring = 1; ring < 4; ++ring) {
            // Ring 1 goes to planes 0 and 1, and ring 3 to planes 4 and 5, matching RingSumPlanes.
            kernel::storePixel(out + (2 * ring - 2) * planeValues, sums.weights[ring]);
            kernel::storePixel(out + (2 * ring - 1) * planeValues, sums.values[ring]);
        }
    }
}

}  // namespace orvantix::enhance::manual_noise
