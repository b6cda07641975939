// The stretch in AVX2 intrinsics where only the bytes are wanted: a widening is one
// instruction and sixteen bytes are packed and stored at once, where the portable loop widens
// through the stack and stores the bytes one lane at a time. Every lane does the same operations
// in the same order as the portable loop.

#include "enhance/common/vector_intrinsics.h"
#include "enhance/common/vector_paths.h"
#include "enhance/noise/stretch_to_bytes_vector.h"

namespace orvantix::enhance::noise {

[[ORVANTIX_TARGET_AVX2]] void stretchToBytesAvx2(float* values, std::uint8_t* bytes, std::size_t count, double low,
                                                 double span) {
    stretchPortable<true>(values, values, bytes, count, low, span);
}

namespace {

// nearest(stretched x 255) of four values, as 32-bit lanes: the truncation, plus one where the
// rest is a half or more. Values below 0 become 0 and above 1 become 1 first.
[[ORVANTIX_TARGET_AVX2, gnu::always_inline]] inline __m128i stretchedLevels(const float* values, __m256d low,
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

[[ORVANTIX_TARGET_AVX2]] void stretchOnlyToBytesAvx2(const float* values, std::uint8_t* bytes, std::size_t count,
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
    for (; i < count; ++i) bytes[i] = nearestLevel(static_cast<double>(stretchedValue(values[i], low, span)) * 255.0);
}

namespace {

// The levels of eight values from the stretch's tables, as 32-bit lanes (see `StretchLevels`).
[[ORVANTIX_TARGET_AVX2, gnu::always_inline]] inline __m256i tableLevels(const float* values,
                                                                        const StretchLevels& levels) {
    const __m256 value = _mm256_loadu_ps(values);
    __m256 scaled =
        _mm256_mul_ps(_mm256_sub_ps(value, _mm256_set1_ps(levels.lowest())), _mm256_set1_ps(levels.scale()));
    // maxps returns its second operand when the first is NaN: a NaN goes to bucket 0, as in `bucketOf`.
    scaled = _mm256_max_ps(scaled, _mm256_setzero_ps());
    scaled = _mm256_min_ps(scaled, _mm256_set1_ps(levels.lastBucket()));
    const __m256i bucket = _mm256_cvttps_epi32(scaled);
    const __m256i below = _mm256_i32gather_epi32(levels.levelBelow(), bucket, 4);
    const __m256 inner = _mm256_i32gather_ps(levels.innerThreshold(), bucket, 4);
    // A true comparison is all ones, -1: subtracting it adds the bucket's own threshold.
    return _mm256_sub_epi32(below, _mm256_castps_si256(_mm256_cmp_ps(value, inner, _CMP_GE_OQ)));
}

[[ORVANTIX_TARGET_AVX2, gnu::always_inline]] inline __m128i packedWords(__m256i lanes) {
    return _mm_packus_epi32(_mm256_castsi256_si128(lanes), _mm256_extracti128_si256(lanes, 1));
}

}  // namespace

[[ORVANTIX_TARGET_AVX2]] void stretchOnlyToBytesByTableAvx2(const float* values, std::uint8_t* bytes, std::size_t count,
                                                            const StretchLevels& levels) {
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i first = packedWords(tableLevels(values + i, levels));
        const __m128i second = packedWords(tableLevels(values + i + 8, levels));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + i), _mm_packus_epi16(first, second));
    }
    for (; i < count; ++i) bytes[i] = levels.levelOf(values[i]);
}

}  // namespace orvantix::enhance::noise
