#pragma once

// Shared inner loop of the two noise filters: the range weights and weighted values of a 7 x 7
// neighbourhood, summed ring by ring (members row by row, left to right, each weight
// 1 / (1 + (a - c)^2) and weighted value a x w rounded to single precision before it is added in
// double; the centre's own weight is 1 and its weighted value c). The three channels of a pixel
// travel together in the first three lanes of a four-wide double vector (the fourth lane is
// never used), so every lane does exactly the scalar arithmetic of its channel: the same IEEE
// operations in the same order, nothing fused or reassociated. The division dominates the cost;
// neighbours that still hold unfiltered byte levels take their pair from a table instead.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "enhance/noise/noise_constants.h"

// Every helper here is inlined into the span functions, which are built once per vector width,
// so no vector is ever passed across a call: the ABI note about 32-byte vectors does not apply
// to the files that include this one.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace orvantix::enhance::kernel {

typedef float Float4 __attribute__((vector_size(16)));
typedef double Double4 __attribute__((vector_size(32)));
typedef std::int32_t Int4 __attribute__((vector_size(16)));

/// Sums per ring (0 = the centre alone, 1..3 the square rings around it), three channels per
/// vector.
/// Per ring 0..3, the sums of weights and of weighted values; `RingSums sums{}` starts at zero.
struct RingSums {
    Double4 weights[4];
    Double4 values[4];
};

[[gnu::always_inline]] inline Double4 loadPixel(const float* values) {
    Float4 packed;
    std::memcpy(&packed, values, sizeof packed);
    return __builtin_convertvector(packed, Double4);
}

[[gnu::always_inline]] inline Double4 splat(double value) { return Double4{value, value, value, value}; }

[[gnu::always_inline]] inline Double4 roundToSingle(Double4 value) {
    return __builtin_convertvector(__builtin_convertvector(value, Float4), Double4);
}

[[gnu::always_inline]] inline void storePixel(float* values, Double4 value) {
    const Float4 packed = __builtin_convertvector(value, Float4);
    std::memcpy(values, &packed, 3 * sizeof(float));
}

constexpr int ringOf(int dx, int dy) {
    const int ax = dx < 0 ? -dx : dx;
    const int ay = dy < 0 ? -dy : dy;
    return ax > ay ? ax : ay;
}

/// Range weight and weighted value for every pair of unfiltered byte levels (centre, neighbour)
/// on a filter scale, as doubles indexed by centre x 256 + neighbour. An unfiltered value is
/// always one of 256 numbers, v / 255 brought to the scale, so looking its pair up gives exactly
/// what the arithmetic gives.
struct LevelPairTable {
    std::vector<double> weights;
    std::vector<double> values;
};

/// The table for levels held as float(float(v / 255.0) x scale), each pair computed exactly as
/// `ringSums` computes a neighbour.
LevelPairTable levelPairTable(float scale);

/// The same table as single-precision (weight, weighted value) pairs, 8 bytes each, in the same
/// order: one load, or one lane of a gather, brings both numbers. Both were rounded to single
/// precision when the table was made, so nothing is lost.
struct PackedLevelPairs {
    std::vector<float> pairs;  ///< 2 x 256 x 256 values: weight, then weighted value.
};

PackedLevelPairs packLevelPairs(const LevelPairTable& table);

/// Adds the table's entries for one unfiltered neighbour (three channel bytes) of a centre with
/// the given channel bytes to the sums of `ring`.
[[gnu::always_inline]] inline void addLevelPair(RingSums& sums, int ring, const LevelPairTable& table,
                                                const std::uint8_t* centre, const std::uint8_t* neighbour) {
    const std::size_t red = static_cast<std::size_t>(centre[0]) * 256 + neighbour[0];
    const std::size_t green = static_cast<std::size_t>(centre[1]) * 256 + neighbour[1];
    const std::size_t blue = static_cast<std::size_t>(centre[2]) * 256 + neighbour[2];
    sums.weights[ring] += Double4{table.weights[red], table.weights[green], table.weights[blue], 0.0};
    sums.values[ring] += Double4{table.values[red], table.values[green], table.values[blue], 0.0};
}

/// Ring sums of a pixel whose whole neighbourhood is still unfiltered, from the picture's bytes
/// (`centre` points at the pixel's first channel, `rowBytes` per row). Same order and result as
/// `ringSums` on the float image that holds those levels.
[[gnu::always_inline]] inline RingSums ringSumsOfLevels(const std::uint8_t* centre, std::ptrdiff_t rowBytes,
                                                        const LevelPairTable& table) {
    RingSums sums{};
#pragma GCC unroll 7
    for (int dy = -kFilterRadius; dy <= kFilterRadius; ++dy) {
#pragma GCC unroll 7
        for (int dx = -kFilterRadius; dx <= kFilterRadius; ++dx) {
            const int ring = ringOf(dx, dy);
            if (ring != 0) addLevelPair(sums, ring, table, centre, centre + dy * rowBytes + 3 * dx);
        }
    }
    return sums;
}

/// Ring sums for the in-place filter: the neighbours above and to the left are read from the
/// float image (they may hold filtered values), the others, still unfiltered, through the table
/// from the picture's bytes. `centre` and `centreBytes` point at the pixel in either.
[[gnu::always_inline]] inline RingSums ringSumsInPlace(const float* centre, std::ptrdiff_t rowValues,
                                                       const std::uint8_t* centreBytes, std::ptrdiff_t rowBytes,
                                                       const LevelPairTable& table) {
    const Double4 one = {1.0, 1.0, 1.0, 1.0};
    const Double4 c = loadPixel(centre);
    RingSums sums{};
#pragma GCC unroll 7
    for (int dy = -kFilterRadius; dy <= kFilterRadius; ++dy) {
#pragma GCC unroll 7
        for (int dx = -kFilterRadius; dx <= kFilterRadius; ++dx) {
            const int ring = ringOf(dx, dy);
            if (ring == 0) {
                sums.weights[0] += one;
                sums.values[0] += c;
            } else if (dy > 0 || (dy == 0 && dx > 0)) {
                addLevelPair(sums, ring, table, centreBytes, centreBytes + dy * rowBytes + 3 * dx);
            } else {
                const Double4 a = loadPixel(centre + dy * rowValues + 3 * dx);
                const Double4 difference = a - c;
                const Double4 weight = roundToSingle(one / (one + difference * difference));
                sums.weights[ring] += weight;
                sums.values[ring] += roundToSingle(a * weight);
            }
        }
    }
    return sums;
}

}  // namespace orvantix::enhance::kernel
