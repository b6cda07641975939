// The auto filter's pixel loop in AVX2 intrinsics. Each lane does exactly the scalar arithmetic
// of its channel, in the order of the generic loop (`ringSumsInPlace`); what changes is how the
// operands arrive: a widening is one instruction (GCC widens four floats to four doubles in two
// halves through the stack), the three channels' table entries come in one gather instead of
// three scalar loads, and the three pixels filtered just before stay in registers instead of
// being reloaded from stores that have not yet left the core. Its measured gain and the variants
// that measured slower: bench/enhance/README.md.

#include "enhance/common/vector_intrinsics.h"
#include "enhance/common/vector_paths.h"

#include <cstring>

#include "enhance/noise/auto_noise_span.h"
#include "enhance/noise/noise_constants.h"

namespace orvantix::enhance::auto_noise {

namespace {

[[ORVANTIX_TARGET_AVX2, gnu::always_inline]] inline __m256d widen(const float* values) {
    return _mm256_cvtps_pd(_mm_loadu_ps(values));
}

[[ORVANTIX_TARGET_AVX2, gnu::always_inline]] inline __m256d roundToSingle(__m256d value) {
    return _mm256_cvtps_pd(_mm256_cvtpd_ps(value));
}

// The three channel bytes of a pixel as 32-bit lanes 0..2 (lane 3 holds the byte before the
// pixel, a valid table index that no result uses). Reading from the byte before keeps the load
// inside the picture at its last pixel; every pixel read here has a byte before it.
[[ORVANTIX_TARGET_AVX2, gnu::always_inline]] inline __m128i channelBytes(const std::uint8_t* pixel) {
    std::int32_t word;
    std::memcpy(&word, pixel - 1, sizeof word);
    const __m128i order = _mm_setr_epi8(1, -1, -1, -1, 2, -1, -1, -1, 3, -1, -1, -1, 0, -1, -1, -1);
    return _mm_shuffle_epi8(_mm_cvtsi32_si128(word), order);
}

// All four lanes of the table at `index` (the masked form, whose unused source GCC does not warn
// about).
[[ORVANTIX_TARGET_AVX2, gnu::always_inline]] inline __m256d gather(const double* table, __m128i index) {
    const __m256d allLanes = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    return _mm256_mask_i32gather_pd(_mm256_setzero_pd(), table, index, allLanes, 8);
}

struct Tables {
    const double* weights;
    const double* values;
};

struct Sums {
    __m256d weights[4];
    __m256d values[4];
};

[[ORVANTIX_TARGET_AVX2, gnu::always_inline]] inline void addWeighted(Sums& sums, int ring, __m256d a, __m256d weight) {
    sums.weights[ring] = _mm256_add_pd(sums.weights[ring], weight);
    sums.values[ring] = _mm256_add_pd(sums.values[ring], roundToSingle(_mm256_mul_pd(a, weight)));
}

[[ORVANTIX_TARGET_AVX2, gnu::always_inline]] inline __m256d rangeDivisor(__m256d a, __m256d c) {
    const __m256d difference = _mm256_sub_pd(a, c);
    return _mm256_add_pd(_mm256_set1_pd(1.0), _mm256_mul_pd(difference, difference));
}

[[ORVANTIX_TARGET_AVX2, gnu::always_inline]] inline void addFiltered(Sums& sums, int ring, __m256d a, __m256d c) {
    addWeighted(sums, ring, a, roundToSingle(_mm256_div_pd(_mm256_set1_pd(1.0), rangeDivisor(a, c))));
}

// The ring sums of one pixel, from the float image for the neighbours filtered already (the
// three to the left from `left`) and from the table for the others.
[[ORVANTIX_TARGET_AVX2, gnu::always_inline]] inline Sums pixelSums(const float* centre, std::ptrdiff_t rowValues,
                                                                   const std::uint8_t* centreBytes,
                                                                   std::ptrdiff_t bytesPerRow, const Tables& tables,
                                                                   const __m256d (&left)[3], __m256d c) {
    const __m256d one = _mm256_set1_pd(1.0);
    const __m128i centreIndex = _mm_slli_epi32(channelBytes(centreBytes), 8);
    Sums sums;
    for (int ring = 0; ring < 4; ++ring) {
        sums.weights[ring] = _mm256_setzero_pd();
        sums.values[ring] = _mm256_setzero_pd();
    }
#pragma GCC unroll 7
    for (int dy = -kFilterRadius; dy <= kFilterRadius; ++dy) {
#pragma GCC unroll 7
        for (int dx = -kFilterRadius; dx <= kFilterRadius; ++dx) {
            const int ring = kernel::ringOf(dx, dy);
            if (ring == 0) {
                sums.weights[0] = _mm256_add_pd(sums.weights[0], one);
                sums.values[0] = _mm256_add_pd(sums.values[0], c);
            } else if (dy > 0 || (dy == 0 && dx > 0)) {
                const __m128i index = _mm_add_epi32(centreIndex, channelBytes(centreBytes + dy * bytesPerRow + 3 * dx));
                sums.weights[ring] = _mm256_add_pd(sums.weights[ring], gather(tables.weights, index));
                sums.values[ring] = _mm256_add_pd(sums.values[ring], gather(tables.values, index));
            } else if (dy == 0) {
                addFiltered(sums, ring, left[-dx - 1], c);
            } else {
                addFiltered(sums, ring, widen(centre + dy * rowValues + 3 * dx), c);
            }
        }
    }
    return sums;
}

}  // namespace

[[ORVANTIX_TARGET_AVX2]] void filterSpanAvx2(float* rowStart, std::ptrdiff_t rowValues, const std::uint8_t* rowBytes,
                                             std::ptrdiff_t bytesPerRow, const kernel::LevelPairTable& table,
                                             std::int32_t firstColumn, std::int32_t endColumn) {
    const Tables tables = {table.weights.data(), table.values.data()};
    const __m256d zero = _mm256_setzero_pd();
    // The pixels 1, 2 and 3 to the left, already filtered; a span starts from the stored ones.
    __m256d left[3];
    for (int distance = 1; distance <= 3; ++distance)
        left[distance - 1] = widen(rowStart + 3 * static_cast<std::ptrdiff_t>(firstColumn - distance));
    for (std::int32_t x = firstColumn; x < endColumn; ++x) {
        float* centre = rowStart + 3 * static_cast<std::ptrdiff_t>(x);
        const std::uint8_t* centreBytes = rowBytes + 3 * static_cast<std::ptrdiff_t>(x);
        const __m256d c = widen(centre);
        const Sums sums = pixelSums(centre, rowValues, centreBytes, bytesPerRow, tables, left, c);
        __m256d numerator = zero;
        __m256d denominator = zero;
        for (int ring = 0; ring < 4; ++ring) {
            const __m256d ringWeight = _mm256_set1_pd(kAutoRingWeights[ring]);
            numerator = _mm256_add_pd(numerator, _mm256_mul_pd(ringWeight, sums.values[ring]));
            denominator = _mm256_add_pd(denominator, _mm256_mul_pd(ringWeight, sums.weights[ring]));
        }
        const __m128 result = _mm256_cvtpd_ps(_mm256_div_pd(numerator, denominator));
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, result);
        std::memcpy(centre, lanes, 3 * sizeof(float));
        left[2] = left[1];
        left[1] = left[0];
        left[0] = _mm256_cvtps_pd(result);
    }
}

}  // namespace orvantix::enhance::auto_noise
