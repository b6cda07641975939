/*
 * Saturates four RGB pixels per step in double lanes for the AVX2 path: each channel's gained
 * value is looked up, scaled by the factor and rounded to single precision, then nudged until the
 * rounded channel sum equals the truncated sum of the gained values. The offset is then added,
 * each channel is clamped and truncated, and the bytes are interleaved back into pixels. The
 * function returns how many pixels it wrote, always a multiple of 4; the remaining 0 to 3 pixels
 * are left to the caller.
 */
#include "enhance/balance/saturation_vector.h"
#include "enhance/common/vector_intrinsics.h"
#include "enhance/common/vector_paths.h"

#include <cstring>

namespace orvantix::enhance {
namespace {

// Vector helpers: four pixels per lane set, every value a double. Single-precision steps go
// through a float conversion and back, which is exact, so each lane follows the scalar path.
[[ORVANTIX_TARGET_AVX2, gnu::always_inline]] inline __m256d roundHalfAwayLanes(__m256d x) {
    // Rounds half away from zero using the truncated part and the remaining fraction. For example,
    // x = -2.5 gives whole = -2 and fraction = -0.5, so one is subtracted and the result is -3; x
    // = 2.49 stays at 2.
    const __m256d whole = _mm256_round_pd(x, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    const __m256d fraction = _mm256_sub_pd(x, whole);
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d up = _mm256_and_pd(_mm256_cmp_pd(fraction, _mm256_set1_pd(0.5), _CMP_GE_OQ), one);
    const __m256d down = _mm256_and_pd(_mm256_cmp_pd(fraction, _mm256_set1_pd(-0.5), _CMP_LE_OQ), one);
    return _mm256_sub_pd(_mm256_add_pd(whole, up), down);
}

// One channel of four neighbouring pixels looked up in a table. Plain loads rather than
// gathers: gathers are slow on processors with the Downfall fix.
template <typename Value>
[[ORVANTIX_TARGET_AVX2, gnu::always_inline]] inline __m256d lanes(const Value* table, const std::uint8_t* pixels,
                                                                  int channel) {
    // Pixels are 3 bytes apart, so channel c of the four pixels sits at bytes c, c+3, c+6 and c+9
    // of the step.
    return _mm256_setr_pd(table[pixels[channel]], table[pixels[channel + 3]], table[pixels[channel + 6]],
                          table[pixels[channel + 9]]);
}

[[ORVANTIX_TARGET_AVX2, gnu::always_inline]] inline __m256d toSingle(__m256d x) {
    // Rounds each lane through single precision and back, so every channel follows the scalar
    // path's float value.
    return _mm256_cvtps_pd(_mm256_cvtpd_ps(x));
}

[[ORVANTIX_TARGET_AVX2, gnu::always_inline]] inline __m256d absLanes(__m256d x) {
    return _mm256_andnot_pd(_mm256_set1_pd(-0.0), x);
}

[[ORVANTIX_TARGET_AVX2, gnu::always_inline]] inline __m128i storedLanes(__m256d x) {
    // Clamps before the truncating conversion, so values at or below 0 store as 0 and values above
    // 255 store as 255, matching storeChannel.
    const __m256d clamped = _mm256_min_pd(_mm256_max_pd(x, _mm256_setzero_pd()), _mm256_set1_pd(255.0));
    return _mm256_cvttpd_epi32(clamped);
}

}  // namespace

[[ORVANTIX_TARGET_AVX2]] std::size_t saturateRowAvx2(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels,
                                                     const SaturationCurves& curves, int brightnessOffset) {
    const double* gained = curves.gained.data();
    const __m256d factor = _mm256_set1_pd(curves.factor);
    const __m256d offset = _mm256_set1_pd(brightnessOffset);
    const __m256d three = _mm256_set1_pd(3.0);
    const __m256d zero = _mm256_setzero_pd();
    std::size_t p = 0;
    for (; p + 4 <= pixels; p += 4) {
        const std::uint8_t* q = in + 3 * p;
        const __m256d g0 = lanes(gained, q, 0), g1 = lanes(gained, q, 1), g2 = lanes(gained, q, 2);
        const __m256d sum0 =
            _mm256_round_pd(_mm256_add_pd(_mm256_add_pd(g0, g1), g2), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
        __m256d c0 = toSingle(_mm256_mul_pd(g0, factor));
        __m256d c1 = toSingle(_mm256_mul_pd(g1, factor));
        __m256d c2 = toSingle(_mm256_mul_pd(g2, factor));
        // d is the target sum minus the rounded scaled sum. For example, gained values 100, 100,
        // 100 with factor 1.5 give sum0 = 300, channels of 150 each and d = -150.
        __m256d d = _mm256_sub_pd(sum0, roundHalfAwayLanes(_mm256_add_pd(_mm256_add_pd(c0, c1), c2)));
        __m256d active = _mm256_cmp_pd(d, zero, _CMP_NEQ_OQ);
        // Each pass adds d/3 to every channel, and a lane takes the candidates only if they shrink
        // |d|. In the example, 100 each gives next = 0, so that lane stops. A lane also stops when
        // no improvement is found, so the loop ends.
        while (_mm256_movemask_pd(active) != 0) {
            const __m256d third = _mm256_div_pd(d, three);
            const __m256d n0 = toSingle(_mm256_add_pd(c0, third));
            const __m256d n1 = toSingle(_mm256_add_pd(c1, third));
            const __m256d n2 = toSingle(_mm256_add_pd(c2, third));
            const __m256d next = _mm256_sub_pd(sum0, roundHalfAwayLanes(_mm256_add_pd(_mm256_add_pd(n0, n1), n2)));
            const __m256d better = _mm256_and_pd(active, _mm256_cmp_pd(absLanes(next), absLanes(d), _CMP_LT_OQ));
            c0 = _mm256_blendv_pd(c0, n0, better);
            c1 = _mm256_blendv_pd(c1, n1, better);
            c2 = _mm256_blendv_pd(c2, n2, better);
            d = _mm256_blendv_pd(d, next, better);
            active = _mm256_and_pd(better, _mm256_cmp_pd(d, zero, _CMP_NEQ_OQ));
        }
        // Bytes r0..r3 g0..g3 b0..b3, interleaved into four pixels and stored as 8 + 4 bytes.
        const __m128i planar = _mm_packus_epi16(
            _mm_packus_epi32(storedLanes(_mm256_add_pd(c0, offset)), storedLanes(_mm256_add_pd(c1, offset))),
            _mm_packus_epi32(storedLanes(_mm256_add_pd(c2, offset)), _mm_setzero_si128()));
        // The packs leave r0..r3 g0..g3 b0..b3 in order; this shuffle rebuilds r g b order for
        // each pixel.
        const __m128i pixelsOut =
            _mm_shuffle_epi8(planar, _mm_setr_epi8(0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7, 11, -1, -1, -1, -1));
        std::uint8_t* o = out + 3 * p;
        // Writes 8 bytes and then 4 more, so exactly the 12 bytes of these four pixels are stored
        // and nothing past them.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(o), pixelsOut);
        const auto tail = static_cast<std::uint32_t>(_mm_extract_epi32(pixelsOut, 2));
        std::memcpy(o + 8, &tail, 4);
    }
    return p;
}

}  // namespace orvantix::enhance
