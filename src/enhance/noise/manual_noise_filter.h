#pragma once

// The row kernels of manual noise reduction: the ring sums of the one-time precomputation and
// the filter of each slider release. Every vector lane does the scalar arithmetic of the
// definition.

#include <array>
#include <cstddef>
#include <cstdint>

#include "enhance/common/vector_paths.h"
#include "enhance/noise/range_filter_kernel.h"

namespace orvantix::enhance::manual_noise {

/// Smallest and largest value seen.
struct ValueRange {
    float smallest;
    float largest;
};

inline void widen(ValueRange& range, float value) {
    if (value < range.smallest) range.smallest = value;
    if (range.largest < value) range.largest = value;
}

/// Generic: one pixel's three channels per GCC vector. Avx2: that loop built for AVX2
/// (manual_noise_filter_avx2.cpp). Avx512: eight channel values per step from the packed table,
/// added in another order, which the sums' exactness allows (manual_noise_filter_avx512.cpp).
inline constexpr std::array kRingSumsPaths = {VectorPath::Generic, VectorPath::Avx2, VectorPath::Avx512};

/// Ring sums of the interior pixels [firstColumn, endColumn) of the picture row starting at
/// `row` (`rowBytes` per row), all neighbours unfiltered levels looked up in `table`, into six
/// planes of `planeValues` values each: W1, V1, W2, V2, W3, V3, three channels per pixel, on
/// `path` (one of kRingSumsPaths that this processor runs). `pairs` must be
/// packLevelPairs(table) on the Avx512 path; the others do not read it.
void ringSumsOfRowOn(VectorPath path, const std::uint8_t* row, std::ptrdiff_t rowBytes,
                     const kernel::LevelPairTable& table, const kernel::PackedLevelPairs& pairs,
                     std::int32_t firstColumn, std::int32_t endColumn, float* planes, std::size_t planeValues);

/// V0 of every unfiltered byte level: v / 255 in single precision, brought to the filter's scale.
struct CentreValues {
    double byLevel[256];
};
CentreValues centreValues();

/// One filtered value, the scalar form every row kernel uses for its leftover values: the same
/// double-precision steps, in the same order, as the vector loops.
inline float filterOneValue(double centre, const double ringWeights[4], float v1, float w1, float v2, float w2,
                            float v3, float w3) {
    double numerator = centre;
    double denominator = 1.0;
    numerator += ringWeights[1] * v1;
    denominator += ringWeights[1] * w1;
    numerator += ringWeights[2] * v2;
    denominator += ringWeights[2] * w2;
    numerator += ringWeights[3] * v3;
    denominator += ringWeights[3] * w3;
    return static_cast<float>(numerator / denominator);
}

/// Generic: four values per GCC vector. Avx2: intrinsics with one gather for the centre values
/// (manual_noise_filter_avx2.cpp).
inline constexpr std::array kFilterPaths = {VectorPath::Generic, VectorPath::Avx2};

/// Filters `count` interior values of a row: (V0 + g1 V1 + g2 V2 + g3 V3) / (1 + g1 W1 + g2 W2 +
/// g3 W3) with V0 the unfiltered value of the original byte level (`levels`). Writes
/// single-precision results to `out` and widens `range` by them.
void filterFromRingSums(const float* planes, std::size_t planeValues, const std::uint8_t* levels,
                        const CentreValues& centres, std::size_t count, const double ringWeights[4], float* out,
                        ValueRange& range);
/// The same on `path`, one of kFilterPaths that this processor runs.
void filterFromRingSumsOn(VectorPath path, const float* planes, std::size_t planeValues, const std::uint8_t* levels,
                          const CentreValues& centres, std::size_t count, const double ringWeights[4], float* out,
                          ValueRange& range);

/// Brings `count` values to the filter's scale in place and widens `range` by them.
void scaleToFilter(float* values, std::size_t count, ValueRange& range);

}  // namespace orvantix::enhance::manual_noise
