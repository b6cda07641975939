#pragma once

// Shared inner loop of the two noise filters: the range weights and weighted values of a 7 x 7
// neighbourhood, summed ring by ring. The three channels of a pixel travel together in the
// first three lanes of a four-wide double vector (the fourth lane carries the next value along
// and is never used), so every lane does exactly the scalar arithmetic of its channel: the
// same IEEE operations in the same order, nothing fused or reassociated.

#include <cstddef>
#include <cstring>

#include "enhance/noise_constants.h"

// Every helper here is inlined into the span functions, which are built once per vector width,
// so no vector is ever passed across a call: the ABI note about 32-byte vectors does not apply
// to the files that include this one.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace orvantix::enhance::kernel {

typedef float Float4 __attribute__((vector_size(16)));
typedef double Double4 __attribute__((vector_size(32)));

/// Sums per ring (0 = the centre alone, 1..3 the square rings around it), three channels per
/// vector.
struct RingSums {
    Double4 weights[4];
    Double4 values[4];
};

[[gnu::always_inline]] inline Double4 loadPixel(const float* values) {
    Float4 packed;
    std::memcpy(&packed, values, sizeof packed);
    return __builtin_convertvector(packed, Double4);
}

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

/// Ring sums around the pixel at `centre` (a pointer to its first channel) in a float image
/// with `rowValues` values per row. Members are visited row by row, left to right, and each
/// range weight 1 / (1 + (a - c)^2) and weighted value a x w is rounded to single precision
/// before it is added in double. The centre's own weight is 1 and its weighted value c.
[[gnu::always_inline]] inline RingSums ringSums(const float* centre, std::ptrdiff_t rowValues) {
    const Double4 one = {1.0, 1.0, 1.0, 1.0};
    const Double4 c = loadPixel(centre);
    RingSums sums;
    for (int ring = 0; ring < 4; ++ring) {
        sums.weights[ring] = Double4{0.0, 0.0, 0.0, 0.0};
        sums.values[ring] = Double4{0.0, 0.0, 0.0, 0.0};
    }
#pragma GCC unroll 7
    for (int dy = -kFilterRadius; dy <= kFilterRadius; ++dy) {
        const float* row = centre + dy * rowValues;
#pragma GCC unroll 7
        for (int dx = -kFilterRadius; dx <= kFilterRadius; ++dx) {
            const int ring = ringOf(dx, dy);
            if (ring == 0) {
                sums.weights[0] += one;
                sums.values[0] += c;
                continue;
            }
            const Double4 a = loadPixel(row + 3 * dx);
            const Double4 difference = a - c;
            const Double4 weight = roundToSingle(one / (one + difference * difference));
            sums.weights[ring] += weight;
            sums.values[ring] += roundToSingle(a * weight);
        }
    }
    return sums;
}

}  // namespace orvantix::enhance::kernel
