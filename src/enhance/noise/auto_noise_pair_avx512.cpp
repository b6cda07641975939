// The auto filter on two rows at once, in AVX-512. Pixel (x, y) and pixel (x - 4, y + 1) never
// read each other: the lower one reads the upper row only up to column x - 1, which is filtered
// by then. So one eight-lane double vector carries both pixels' three channels (lanes 0..2 and
// 4..6; lanes 3 and 7 carry a neighbouring value that no result uses), and every instruction
// does the work of two pixels. Each lane still does exactly the scalar arithmetic of its channel.
//
// Three further savings keep the results identical:
// - The range weight w = float(1 / (1 + d^2)) comes from a reciprocal estimate refined twice by
//   Newton's method, which lands within a few units in the last place of the double quotient.
//   Both ends of a slightly wider bracket around it are rounded to single precision; when they
//   agree, the correctly rounded double quotient (inside the bracket) rounds to that same float.
//   When they do not (a few times in a million vectors) the division is done. Part of the
//   neighbours keep the divider, which runs beside the other units.
// - The weighted value float(a x w) is a single-precision product: a and w are floats, so their
//   product is exact in double and rounding it to single is what the float multiply does.
// - The unfiltered neighbours' weight and weighted value come as one 8-byte pair from a table.

#include "enhance/common/vector_intrinsics.h"
#include "enhance/common/vector_paths.h"

#include <cstring>

#include "enhance/noise/auto_noise_pair.h"
#include "enhance/noise/noise_constants.h"

namespace orvantix::enhance::auto_noise {

namespace {

// Which filtered neighbours divide. The divider works beside the vector ports; giving it about
// half of the neighbours balances the two.
constexpr bool dividesDirectly(int dx, int dy) { return dy == -3 || (dy == -2 && dx < 0); }

[[ORVANTIX_TARGET_AVX512, gnu::always_inline]] inline __m256 bothPixels(__m128 upper, __m128 lower) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(upper), lower, 1);
}

[[ORVANTIX_TARGET_AVX512, gnu::always_inline]] inline __m128 fourValues(const float* values) {
    return _mm_loadu_ps(values);
}

// float(1 / divisor) for every lane, divisor in [1, 2^20].
[[ORVANTIX_TARGET_AVX512, gnu::always_inline]] inline __m256 reciprocalToSingle(__m512d divisor) {
    const __m512d one = _mm512_set1_pd(1.0);
    __m512d estimate = _mm512_rcp14_pd(divisor);
    __m512d error = _mm512_fnmadd_pd(divisor, estimate, one);
    estimate = _mm512_fmadd_pd(estimate, error, estimate);
    error = _mm512_fnmadd_pd(divisor, estimate, one);
    estimate = _mm512_fmadd_pd(estimate, error, estimate);
    const __m256 below = _mm512_cvtpd_ps(_mm512_mul_pd(estimate, _mm512_set1_pd(1.0 - 0x1p-46)));
    const __m256 above = _mm512_cvtpd_ps(_mm512_mul_pd(estimate, _mm512_set1_pd(1.0 + 0x1p-46)));
    if (_mm256_cmp_ps_mask(below, above, _CMP_NEQ_UQ) != 0) [[unlikely]]
        return _mm512_cvtpd_ps(_mm512_div_pd(one, divisor));
    return below;
}

struct Sums {
    __m512d weights[4];
    __m512d values[4];
};

template <bool divide>
[[ORVANTIX_TARGET_AVX512, gnu::always_inline]] inline void addFiltered(Sums& sums, int ring, __m256 a, __m512d c) {
    const __m512d wide = _mm512_cvtps_pd(a);
    const __m512d difference = _mm512_sub_pd(wide, c);
    const __m512d divisor = _mm512_add_pd(_mm512_set1_pd(1.0), _mm512_mul_pd(difference, difference));
    const __m256 weight =
        divide ? _mm512_cvtpd_ps(_mm512_div_pd(_mm512_set1_pd(1.0), divisor)) : reciprocalToSingle(divisor);
    sums.weights[ring] = _mm512_add_pd(sums.weights[ring], _mm512_cvtps_pd(weight));
    sums.values[ring] = _mm512_add_pd(sums.values[ring], _mm512_cvtps_pd(_mm256_mul_ps(a, weight)));
}

// The unfiltered neighbours come after the filtered ones in every ring, so their part of the
// sums runs in a layout that suits the table: per pixel, (weight, value) pairs in lanes
// 2k, 2k + 1 for k = 0 (a byte that no result uses) and channels 0..2 as k = 1..3.
struct PairSums {
    __m512d upper[4];
    __m512d lower[4];
};

// Lane sources for moving between the layouts: sums lanes 0..2 and 4..6 hold the channels.
[[ORVANTIX_TARGET_AVX512, gnu::always_inline]] inline void toPairLayout(const Sums& sums, PairSums& pairs, int ring) {
    // Lane i of the result takes lane index[i] of (weights, values): 0..7 weights, 8..15 values.
    const __m512i upper = _mm512_setr_epi64(3, 11, 0, 8, 1, 9, 2, 10);
    const __m512i lower = _mm512_setr_epi64(7, 15, 4, 12, 5, 13, 6, 14);
    pairs.upper[ring] = _mm512_permutex2var_pd(sums.weights[ring], upper, sums.values[ring]);
    pairs.lower[ring] = _mm512_permutex2var_pd(sums.weights[ring], lower, sums.values[ring]);
}

[[ORVANTIX_TARGET_AVX512, gnu::always_inline]] inline void fromPairLayout(const PairSums& pairs, Sums& sums, int ring) {
    // Lanes 0..7 of upper are indices 0..7, of lower 8..15.
    const __m512i weights = _mm512_setr_epi64(2, 4, 6, 0, 10, 12, 14, 8);
    const __m512i values = _mm512_setr_epi64(3, 5, 7, 1, 11, 13, 15, 9);
    sums.weights[ring] = _mm512_permutex2var_pd(pairs.upper[ring], weights, pairs.lower[ring]);
    sums.values[ring] = _mm512_permutex2var_pd(pairs.upper[ring], values, pairs.lower[ring]);
}

// The four bytes from the byte before the pixel, widened to 32 bits: lane 0 is the byte before,
// lanes 1..3 the channels. Starting one byte early keeps the load inside the picture.
[[ORVANTIX_TARGET_AVX512, gnu::always_inline]] inline __m256i neighbourBytes(const std::uint8_t* upper,
                                                                             const std::uint8_t* lower) {
    std::int32_t upperWord;
    std::int32_t lowerWord;
    std::memcpy(&upperWord, upper - 1, sizeof upperWord);
    std::memcpy(&lowerWord, lower - 1, sizeof lowerWord);
    return _mm256_cvtepu8_epi32(_mm_insert_epi32(_mm_cvtsi32_si128(upperWord), lowerWord, 1));
}

[[ORVANTIX_TARGET_AVX512, gnu::always_inline]] inline void addUnfiltered(PairSums& sums, int ring, const double* pairs,
                                                                         __m256i centreIndices,
                                                                         const std::uint8_t* upperNeighbour,
                                                                         const std::uint8_t* lowerNeighbour) {
    const __m256i index = _mm256_add_epi32(centreIndices, neighbourBytes(upperNeighbour, lowerNeighbour));
    const __m512d both = _mm512_i32gather_pd(index, pairs, 8);
    sums.upper[ring] = _mm512_add_pd(sums.upper[ring], _mm512_cvtps_pd(_mm256_castpd_ps(_mm512_castpd512_pd256(both))));
    sums.lower[ring] =
        _mm512_add_pd(sums.lower[ring], _mm512_cvtps_pd(_mm256_castpd_ps(_mm512_extractf64x4_pd(both, 1))));
}

// The table row of each channel's centre level, in the lanes of `neighbourBytes`.
[[ORVANTIX_TARGET_AVX512, gnu::always_inline]] inline __m256i centreIndices(const std::uint8_t* upper,
                                                                            const std::uint8_t* lower) {
    return _mm256_slli_epi32(neighbourBytes(upper, lower), 8);
}

}  // namespace

[[ORVANTIX_TARGET_AVX512]] void filterRowPairAvx512(float* upperRow, std::ptrdiff_t rowValues,
                                                    const std::uint8_t* upperBytes, std::ptrdiff_t bytesPerRow,
                                                    const kernel::PackedLevelPairs& table, std::int32_t firstStep,
                                                    std::int32_t endStep) {
    float* const lowerRow = upperRow + rowValues;
    const std::uint8_t* const lowerBytes = upperBytes + bytesPerRow;
    const double* const pairs = reinterpret_cast<const double*>(table.pairs.data());
    const __m512d zero = _mm512_setzero_pd();
    // The results 1, 2 and 3 steps back, already stored; a span starts from the stored ones.
    __m256 left[3];
    for (int back = 1; back <= 3; ++back) {
        const std::ptrdiff_t step = firstStep - back;
        left[back - 1] = bothPixels(fourValues(upperRow + 3 * step), fourValues(lowerRow + 3 * (step - kPairLag)));
    }
    for (std::int32_t x = firstStep; x < endStep; ++x) {
        float* const upper = upperRow + 3 * static_cast<std::ptrdiff_t>(x);
        float* const lower = lowerRow + 3 * static_cast<std::ptrdiff_t>(x - kPairLag);
        const std::uint8_t* const upperByte = upperBytes + 3 * static_cast<std::ptrdiff_t>(x);
        const std::uint8_t* const lowerByte = lowerBytes + 3 * static_cast<std::ptrdiff_t>(x - kPairLag);
        const __m256i centre = centreIndices(upperByte, lowerByte);
        const __m512d c = _mm512_cvtps_pd(bothPixels(fourValues(upper), fourValues(lower)));
        Sums sums;
        for (int ring = 0; ring < 4; ++ring) {
            sums.weights[ring] = zero;
            sums.values[ring] = zero;
        }
        sums.weights[0] = _mm512_add_pd(zero, _mm512_set1_pd(1.0));
        sums.values[0] = _mm512_add_pd(zero, c);
#pragma GCC unroll 7
        for (int dy = -kFilterRadius; dy <= 0; ++dy) {
#pragma GCC unroll 7
            for (int dx = -kFilterRadius; dx <= kFilterRadius; ++dx) {
                const int ring = kernel::ringOf(dx, dy);
                if (ring == 0 || (dy == 0 && dx > 0)) continue;
                __m256 a;
                if (dy == 0) {
                    a = left[-dx - 1];
                } else if (dy == -1 && dx > 0) {
                    // The lower pixel's neighbour in the upper row was filtered kPairLag - dx steps
                    // back and is still in a register.
                    a = bothPixels(fourValues(upper - rowValues + 3 * dx),
                                   _mm256_castps256_ps128(left[kPairLag - dx - 1]));
                } else {
                    a = bothPixels(fourValues(upper + dy * rowValues + 3 * dx),
                                   fourValues(lower + dy * rowValues + 3 * dx));
                }
                if (dividesDirectly(dx, dy))
                    addFiltered<true>(sums, ring, a, c);
                else
                    addFiltered<false>(sums, ring, a, c);
            }
        }
        PairSums pairSums;
        for (int ring = 1; ring < 4; ++ring) toPairLayout(sums, pairSums, ring);
#pragma GCC unroll 7
        for (int dy = 0; dy <= kFilterRadius; ++dy) {
#pragma GCC unroll 7
            for (int dx = -kFilterRadius; dx <= kFilterRadius; ++dx) {
                if (dy == 0 && dx <= 0) continue;
                addUnfiltered(pairSums, kernel::ringOf(dx, dy), pairs, centre, upperByte + dy * bytesPerRow + 3 * dx,
                              lowerByte + dy * bytesPerRow + 3 * dx);
            }
        }
        for (int ring = 1; ring < 4; ++ring) fromPairLayout(pairSums, sums, ring);
        __m512d numerator = zero;
        __m512d denominator = zero;
        for (int ring = 0; ring < 4; ++ring) {
            const __m512d ringWeight = _mm512_set1_pd(kAutoRingWeights[ring]);
            numerator = _mm512_add_pd(numerator, _mm512_mul_pd(ringWeight, sums.values[ring]));
            denominator = _mm512_add_pd(denominator, _mm512_mul_pd(ringWeight, sums.weights[ring]));
        }
        const __m256 result = _mm512_cvtpd_ps(_mm512_div_pd(numerator, denominator));
        _mm_mask_storeu_ps(upper, 0x7, _mm256_castps256_ps128(result));
        _mm_mask_storeu_ps(lower, 0x7, _mm256_extractf128_ps(result, 1));
        left[2] = left[1];
        left[1] = left[0];
        left[0] = result;
    }
}

[[ORVANTIX_TARGET_AVX512]] void singleReciprocalsAvx512(const double* divisors, float* results, std::size_t count) {
    for (std::size_t done = 0; done < count; done += 8) {
        const auto lanes = static_cast<__mmask8>(count - done >= 8 ? 0xff : (1u << (count - done)) - 1);
        const __m512d divisor = _mm512_mask_loadu_pd(_mm512_set1_pd(1.0), lanes, divisors + done);
        _mm256_mask_storeu_ps(results + done, lanes, reciprocalToSingle(divisor));
    }
}

}  // namespace orvantix::enhance::auto_noise
