// The slider pass in AVX2 intrinsics. The plain vector forms beside them spend most of their
// time around the arithmetic: GCC 12 widens four floats to four doubles in two halves through
// the stack, and the bytes leave one lane at a time. Here a widening is one instruction, the
// unfiltered centre values come in one gather and sixteen bytes are packed and stored at once.
// Every lane does the same operations in the same order as the plain forms.

#include "enhance/manual_noise_rows_avx2.h"

#include "enhance/vector_intrinsics.h"

#include <cstring>

#include "enhance/nearest_level.h"

namespace orvantix::enhance::manual_noise {

bool hasAvx2Rows() { return __builtin_cpu_supports("avx2"); }

namespace {

[[gnu::target("avx2"), gnu::always_inline]] inline __m256d widened(const float* values) {
    return _mm256_cvtps_pd(_mm_loadu_ps(values));
}

}  // namespace

[[gnu::target("avx2")]] void filterFromRingSumsAvx2(const float* planes, std::size_t planeValues,
                                                    const std::uint8_t* levels, const CentreValues& centres,
                                                    std::size_t count, const double ringWeights[4], float* out,
                                                    ValueRange& range) {
    const float* w1 = planes;
    const float* v1 = planes + planeValues;
    const float* w2 = planes + 2 * planeValues;
    const float* v2 = planes + 3 * planeValues;
    const float* w3 = planes + 4 * planeValues;
    const float* v3 = planes + 5 * planeValues;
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
        numerator = _mm256_add_pd(numerator, _mm256_mul_pd(g1, widened(v1 + i)));
        denominator = _mm256_add_pd(denominator, _mm256_mul_pd(g1, widened(w1 + i)));
        numerator = _mm256_add_pd(numerator, _mm256_mul_pd(g2, widened(v2 + i)));
        denominator = _mm256_add_pd(denominator, _mm256_mul_pd(g2, widened(w2 + i)));
        numerator = _mm256_add_pd(numerator, _mm256_mul_pd(g3, widened(v3 + i)));
        denominator = _mm256_add_pd(denominator, _mm256_mul_pd(g3, widened(w3 + i)));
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
        out[i] = filterOneValue(centres.byLevel[levels[i]], ringWeights, v1[i], w1[i], v2[i], w2[i], v3[i], w3[i]);
        widen(range, out[i]);
    }
}

namespace {

// nearest(stretched x 255) of four values, as 32-bit lanes: the truncation, plus one where the
// rest is a half or more. Values below 0 become 0 and above 1 become 1 first.
[[gnu::target("avx2"), gnu::always_inline]] inline __m128i stretchedLevels(const float* values, __m256d low,
                                                                           __m256d span) {
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    __m128 stretched = _mm256_cvtpd_ps(_mm256_div_pd(_mm256_sub_pd(_mm256_cvtps_pd(_mm_loadu_ps(values)), low), span));
    stretched = _mm_blendv_ps(stretched, zero, _mm_cmplt_ps(stretched, zero));
    stretched = _mm_blendv_ps(stretched, one, _mm_cmpgt_ps(stretched, one));
    const __m256d level = _mm256_mul_pd(_mm256_cvtps_pd(stretched), _mm256_set1_pd(255.0));
    const __m256d whole = _mm256_cvtepi32_pd(_mm256_cvttpd_epi32(level));
    const __m256d roundsUp = _mm256_cmp_pd(_mm256_sub_pd(level, whole), _mm256_set1_pd(0.5), _CMP_GE_OQ);
    const __m256d rounded = _mm256_add_pd(whole, _mm256_and_pd(roundsUp, _mm256_set1_pd(1.0)));
    return _mm256_cvttpd_epi32(rounded);
}

}  // namespace

[[gnu::target("avx2")]] void stretchOnlyToBytesAvx2(const float* values, std::uint8_t* bytes, std::size_t count,
                                                    double low, double span) {
    const __m256d lowLanes = _mm256_set1_pd(low);
    const __m256d spanLanes = _mm256_set1_pd(span);
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i first = _mm_packus_epi32(stretchedLevels(values + i, lowLanes, spanLanes),
                                               stretchedLevels(values + i + 4, lowLanes, spanLanes));
        const __m128i second = _mm_packus_epi32(stretchedLevels(values + i + 8, lowLanes, spanLanes),
                                                stretchedLevels(values + i + 12, lowLanes, spanLanes));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + i), _mm_packus_epi16(first, second));
    }
    for (; i < count; ++i) {
        float stretched = static_cast<float>((static_cast<double>(values[i]) - low) / span);
        if (stretched < 0.0f) stretched = 0.0f;
        if (stretched > 1.0f) stretched = 1.0f;
        bytes[i] = nearestLevel(static_cast<double>(stretched) * 255.0);
    }
}

namespace {

// The levels of eight values from the stretch's tables, as 32-bit lanes (see `StretchLevels`).
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i tableLevels(const float* values,
                                                                       const StretchLevels& levels) {
    const __m256 value = _mm256_loadu_ps(values);
    __m256 scaled = _mm256_mul_ps(_mm256_sub_ps(value, _mm256_set1_ps(levels.lowest())), _mm256_set1_ps(levels.scale()));
    // maxps returns its second operand when the first is NaN: a NaN goes to bucket 0, as in `bucketOf`.
    scaled = _mm256_max_ps(scaled, _mm256_setzero_ps());
    scaled = _mm256_min_ps(scaled, _mm256_set1_ps(levels.lastBucket()));
    const __m256i bucket = _mm256_cvttps_epi32(scaled);
    const __m256i below = _mm256_i32gather_epi32(levels.levelBelow(), bucket, 4);
    const __m256 inner = _mm256_i32gather_ps(levels.innerThreshold(), bucket, 4);
    // A true comparison is all ones, -1: subtracting it adds the bucket's own threshold.
    return _mm256_sub_epi32(below, _mm256_castps_si256(_mm256_cmp_ps(value, inner, _CMP_GE_OQ)));
}

[[gnu::target("avx2"), gnu::always_inline]] inline __m128i packedWords(__m256i lanes) {
    return _mm_packus_epi32(_mm256_castsi256_si128(lanes), _mm256_extracti128_si256(lanes, 1));
}

}  // namespace

[[gnu::target("avx2")]] void stretchOnlyToBytesByTableAvx2(const float* values, std::uint8_t* bytes,
                                                           std::size_t count, const StretchLevels& levels) {
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i first = packedWords(tableLevels(values + i, levels));
        const __m128i second = packedWords(tableLevels(values + i + 8, levels));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + i), _mm_packus_epi16(first, second));
    }
    for (; i < count; ++i) bytes[i] = levels.levelOf(values[i]);
}

}  // namespace orvantix::enhance::manual_noise
