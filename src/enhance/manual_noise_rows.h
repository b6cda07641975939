#pragma once

// Row kernels of manual noise reduction, each built for AVX2 and for the baseline and chosen at
// run time; every lane does the scalar arithmetic of the definition.

#include <cstddef>
#include <cstdint>

#include "enhance/range_filter_kernel.h"
#include "enhance/stretch_levels.h"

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

/// Ring sums of the interior pixels [firstColumn, endColumn) of the picture row starting at
/// `row` (`rowBytes` per row), all neighbours unfiltered levels looked up in `table`, into six
/// planes of `planeValues` values each: W1, V1, W2, V2, W3, V3, three channels per pixel.
void ringSumsOfRow(const std::uint8_t* row, std::ptrdiff_t rowBytes, const kernel::LevelPairTable& table,
                   std::int32_t firstColumn, std::int32_t endColumn, float* planes, std::size_t planeValues);

/// The same ring sums from the packed table, eight channel values at a time. Needs
/// `hasAvx512RingSums`.
void ringSumsOfRowAvx512(const std::uint8_t* row, std::ptrdiff_t rowBytes, const kernel::PackedLevelPairs& table,
                         std::int32_t firstColumn, std::int32_t endColumn, float* planes, std::size_t planeValues);

/// Whether this processor runs `ringSumsOfRowAvx512`.
bool hasAvx512RingSums();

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

/// Filters `count` interior values of a row: (V0 + g1 V1 + g2 V2 + g3 V3) / (1 + g1 W1 + g2 W2 +
/// g3 W3) with V0 the unfiltered value of the original byte level (`levels`). Writes
/// single-precision results to `out` and widens `range` by them.
void filterFromRingSums(const float* planes, std::size_t planeValues, const std::uint8_t* levels,
                        const CentreValues& centres, std::size_t count, const double ringWeights[4], float* out,
                        ValueRange& range);

/// Brings `count` values to the filter's scale in place and widens `range` by them.
void scaleToFilter(float* values, std::size_t count, ValueRange& range);

/// Stretches `count` values in place to (v - low) / span limited to 0..1, and writes
/// nearest(v x 255) of each to `bytes`.
void stretchToBytes(float* values, std::uint8_t* bytes, std::size_t count, double low, double span);
/// The same bytes as `stretchToBytes`, leaving the values as they are.
void stretchOnlyToBytes(const float* values, std::uint8_t* bytes, std::size_t count, double low, double span);
/// The same bytes again, from `levels` (the tables of the same `low` and `span`) when they are
/// exact, by the division otherwise.
void stretchOnlyToBytes(const float* values, std::uint8_t* bytes, std::size_t count, double low, double span,
                        const StretchLevels& levels);

}  // namespace orvantix::enhance::manual_noise
