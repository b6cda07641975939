// The manual filter's AVX2 forms. The slider pass in intrinsics: the portable loop spends most
// of its time around the arithmetic (GCC widens four floats to four doubles in two halves
// through the stack); here a widening is one instruction and the unfiltered centre values come
// in one gather. Every lane does the same operations in the same order as the portable loop.
// The ring sums are the portable loop built for AVX2.

#include "enhance/common/vector_intrinsics.h"
#include "enhance/common/vector_paths.h"

#include <cstring>

#include "enhance/noise/manual_noise_filter_vector.h"

namespace orvantix::enhance::manual_noise {

[[ORVANTIX_TARGET_AVX2]] void ringSumsOfRowAvx2(const std::uint8_t* row, std::ptrdiff_t rowBytes,
                                                const kernel::LevelPairTable& table, std::int32_t firstColumn,
                                                std::int32_t endColumn, float* planes, std::size_t planeValues) {
    ringSumsOfRowPortable(row, rowBytes, table, firstColumn, endColumn, planes, planeValues);
}

namespace {

[[ORVANTIX_TARGET_AVX2, gnu::always_inline]] inline __m256d widened(const float* values) {
    return _mm256_cvtps_pd(_mm_loadu_ps(values));
}

}  // namespace

[[ORVANTIX_TARGET_AVX2]] void filterFromRingSumsAvx2(const float* planes, std::size_t planeValues,
                                                     const std::uint8_t* levels, const CentreValues& centres,
                                                     std::size_t count, const double ringWeights[4], float* out,
                                                     ValueRange& range) {
    const RingSumPlanes p(planes, planeValues);
    const __m256d g1 = _mm256_set1_pd(ringWeights[1]);
    const __m256d g2 = _mm256_set1_pd(ringWeights[2]);
    const __m256d g3 = _mm256_set1_pd(ringWeights[3]);
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d allLanes = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    __m128 smallest = _mm_set1_ps(range.smallest);
    __m128 largest = _mm_set1_ps(range.largest);
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        std::int32_t fourLevels;
        std::memcpy(&fourLevels, levels + i, sizeof fourLevels);
        const __m128i index = _mm_cvtepu8_epi32(_mm_cvtsi32_si128(fourLevels));
        __m256d numerator = _mm256_mask_i32gather_pd(_mm256_setzero_pd(), centres.byLevel, index, allLanes, 8);
        __m256d denominator = one;
        numerator = _mm256_add_pd(numerator, _mm256_mul_pd(g1, widened(p.v1 + i)));
        denominator = _mm256_add_pd(denominator, _mm256_mul_pd(g1, widened(p.w1 + i)));
        numerator = _mm256_add_pd(numerator, _mm256_mul_pd(g2, widened(p.v2 + i)));
        denominator = _mm256_add_pd(denominator, _mm256_mul_pd(g2, widened(p.w2 + i)));
        numerator = _mm256_add_pd(numerator, _mm256_mul_pd(g3, widened(p.v3 + i)));
        denominator = _mm256_add_pd(denominator, _mm256_mul_pd(g3, widened(p.w3 + i)));
        const __m128 value = _mm256_cvtpd_ps(_mm256_div_pd(numerator, denominator));
        _mm_storeu_ps(out + i, value);
        // minps and maxps return their second operand unless the first is strictly beyond it.
        smallest = _mm_min_ps(value, smallest);
        largest = _mm_max_ps(value, largest);
    }
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, smallest);
    for (const float lane : lanes) widen(range, lane);
    _mm_store_ps(lanes, largest);
    for (const float lane : lanes) widen(range, lane);
    for (; i < count; ++i) {
        out[i] = filterOneValue(centres.byLevel[levels[i]], ringWeights, p.v1[i], p.w1[i], p.v2[i], p.w2[i], p.v3[i],
                                p.w3[i]);
        widen(range, out[i]);
    }
}

}  // namespace orvantix::enhance::manual_noise
