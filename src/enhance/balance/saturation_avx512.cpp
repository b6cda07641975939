#include "enhance/balance/saturation_lanes_avx512.h"
#include "enhance/balance/saturation_vector.h"
#include "enhance/common/rgb_lanes_avx512.h"

#include <algorithm>

namespace orvantix::enhance {
namespace {

// The AVX-512 path takes 16 pixels per step and works out each half of 8 in double lanes. Where
// it leaves the scalar steps, it does so with results proven equal (saturation_lanes_avx512.h for
// the rounding and the division):
// - without a gain curve the gained value is the byte, the channel sum an integer, and v x s in
//   single precision is the double product (8 x 24 bits, exact) rounded once, as the scalar path;
// - the stored byte is floor(c) + offset saturated into 0..255: c + offset is exact in double,
//   and truncating it or taking floor(c) + offset agree wherever the result is not clamped.

// The channel search for 8 pixels: `channel` holds the scaled channels in single precision on
// entry and the final ones on return; `sum0` the truncated channel sums. Let x be the scaled
// sum, r = nearest(x), d = sum0 - r and f = x - r. The first candidates n sum to sum0 + f + E,
// where E gathers the roundings of the sums, of d / 3 and of n to single precision:
// |E| < 2^-23 (|x| + |d|) <= 2^-23 (6 g max(1, |s|) + 1) for the largest gained value g (in
// magnitude) and the factor s. While that stays below 0.01 (SaturationCurves::boundedRounding), |f| < 0.49 proves
// that the candidates round to sum0, so they are taken and the search ends there, as it does in
// the scalar step. Otherwise every lane searches in full.
[[ORVANTIX_TARGET_AVX512_VBMI, gnu::always_inline]] inline void restoreChannelSums(__m256 (&channel)[3], __m512d sum0) {
    const __m512d zero = _mm512_setzero_pd();
    __m512d c0 = _mm512_cvtps_pd(channel[0]), c1 = _mm512_cvtps_pd(channel[1]), c2 = _mm512_cvtps_pd(channel[2]);
    const __m512d scaledSum = _mm512_add_pd(_mm512_add_pd(c0, c1), c2);
    const __m512d nearest = roundHalfAwayLanes8(scaledSum);
    __m512d d = _mm512_sub_pd(sum0, nearest);
    __m512d third = thirdOfLanes8(d);
    __m256 n0 = _mm512_cvtpd_ps(_mm512_add_pd(c0, third));
    __m256 n1 = _mm512_cvtpd_ps(_mm512_add_pd(c1, third));
    __m256 n2 = _mm512_cvtpd_ps(_mm512_add_pd(c2, third));
    const __m512d fraction = _mm512_abs_pd(_mm512_sub_pd(scaledSum, nearest));
    if (_mm512_cmp_pd_mask(fraction, _mm512_set1_pd(0.49), _CMP_LT_OQ) == 0xFF) {
        channel[0] = n0;
        channel[1] = n1;
        channel[2] = n2;
        return;
    }
    __mmask8 active = _mm512_cmp_pd_mask(d, zero, _CMP_NEQ_OQ);
    for (;;) {
        const __m512d wide0 = _mm512_cvtps_pd(n0), wide1 = _mm512_cvtps_pd(n1), wide2 = _mm512_cvtps_pd(n2);
        const __m512d next =
            _mm512_sub_pd(sum0, roundHalfAwayLanes8(_mm512_add_pd(_mm512_add_pd(wide0, wide1), wide2)));
        const __mmask8 better = _mm512_mask_cmp_pd_mask(active, _mm512_abs_pd(next), _mm512_abs_pd(d), _CMP_LT_OQ);
        channel[0] = _mm256_mask_mov_ps(channel[0], better, n0);
        channel[1] = _mm256_mask_mov_ps(channel[1], better, n1);
        channel[2] = _mm256_mask_mov_ps(channel[2], better, n2);
        active = _mm512_mask_cmp_pd_mask(better, next, zero, _CMP_NEQ_OQ);
        if (active == 0) return;
        c0 = _mm512_mask_mov_pd(c0, better, wide0);
        c1 = _mm512_mask_mov_pd(c1, better, wide1);
        c2 = _mm512_mask_mov_pd(c2, better, wide2);
        d = _mm512_mask_mov_pd(d, better, next);
        third = thirdOfLanes8(d);
        n0 = _mm512_cvtpd_ps(_mm512_add_pd(c0, third));
        n1 = _mm512_cvtpd_ps(_mm512_add_pd(c1, third));
        n2 = _mm512_cvtpd_ps(_mm512_add_pd(c2, third));
    }
}

// Byte shuffles for one step of 16 pixels (48 bytes, channel c of pixel p at 3p + c).
struct StepShuffles {
    // Channel c of pixel p to byte 4p of a register: zero-extended dwords in pixel order.
    std::uint8_t channelDwords[3][64]{};
    // Channel c of pixel 4L + j to byte 16L + 4c + j: after the look-ups, unpacking the four byte
    // planes gives dwords in pixel order, one register per channel.
    std::uint8_t lookUpOrder[64]{};
    // Packing dwords r, g, b leaves in lane L the bytes r, g, b, b of pixels 4L..4L+3; back to pixels.
    std::uint8_t pixelOrder[64]{};
    StepShuffles() {
        for (int p = 0; p < 16; ++p)
            for (int c = 0; c < 3; ++c) {
                channelDwords[c][4 * p] = static_cast<std::uint8_t>(3 * p + c);
                lookUpOrder[16 * (p / 4) + 4 * c + p % 4] = static_cast<std::uint8_t>(3 * p + c);
                pixelOrder[3 * p + c] = static_cast<std::uint8_t>(16 * (p / 4) + 4 * c + p % 4);
            }
    }
};

[[ORVANTIX_TARGET_AVX512_VBMI, gnu::always_inline]] inline __m512i loadShuffle(const std::uint8_t (&shuffle)[64]) {
    return _mm512_loadu_si512(shuffle);
}

// The gains of 64 byte values, one register per byte of their single-precision patterns. The
// sixteen quarters of the byte planes are read from memory at each use rather than kept in
// registers, which the rest of the step needs.
[[ORVANTIX_TARGET_AVX512_VBMI, gnu::always_inline]] inline void lookUpGains(const SaturationCurves& curves,
                                                                            __m512i values, __m512i (&bytes)[4]) {
    const __mmask64 upperHalf = _mm512_movepi8_mask(values);
    for (std::size_t k = 0; k < 4; ++k) {
        const std::uint8_t* plane = curves.gainBytes[k].data();
        const __m512i low = _mm512_permutex2var_epi8(_mm512_loadu_si512(plane), values, _mm512_loadu_si512(plane + 64));
        const __m512i high =
            _mm512_permutex2var_epi8(_mm512_loadu_si512(plane + 128), values, _mm512_loadu_si512(plane + 192));
        bytes[k] = _mm512_mask_blend_epi8(upperHalf, low, high);
    }
}

[[ORVANTIX_TARGET_AVX512_VBMI, gnu::always_inline]] inline __m512d lowHalf(__m512i dwords) {
    return _mm512_cvtepi32_pd(_mm512_castsi512_si256(dwords));
}
[[ORVANTIX_TARGET_AVX512_VBMI, gnu::always_inline]] inline __m512d highHalf(__m512i dwords) {
    return _mm512_cvtepi32_pd(_mm512_extracti64x4_epi64(dwords, 1));
}
[[ORVANTIX_TARGET_AVX512_VBMI, gnu::always_inline]] inline __m512d lowHalf(__m512 floats) {
    return _mm512_cvtps_pd(_mm512_castps512_ps256(floats));
}
[[ORVANTIX_TARGET_AVX512_VBMI, gnu::always_inline]] inline __m512d highHalf(__m512 floats) {
    return _mm512_cvtps_pd(_mm512_extractf32x8_ps(floats, 1));
}

[[ORVANTIX_TARGET_AVX512_VBMI, gnu::always_inline]] inline __m512d truncatedSum(__m512d a, __m512d b, __m512d c) {
    return _mm512_roundscale_pd(_mm512_add_pd(_mm512_add_pd(a, b), c), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
}

// floor(channel) + offset, 16 pixels.
[[ORVANTIX_TARGET_AVX512_VBMI, gnu::always_inline]] inline __m512i storedLevels(__m256 low, __m256 high,
                                                                                __m512i offset) {
    const __m512 channel = _mm512_insertf32x8(_mm512_castps256_ps512(low), high, 1);
    return _mm512_add_epi32(_mm512_cvt_roundps_epi32(channel, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC), offset);
}

// The brightness of 16 pixels from their unclamped levels: rgb_lanes::thirdOf(s + 1) for the
// clamped channel sum s in 32-bit lanes (below 2^16, so their upper words stay zero).
[[ORVANTIX_TARGET_AVX512_VBMI, gnu::always_inline]] inline __m512i brightnessOfLevels(__m512i red, __m512i green,
                                                                                      __m512i blue) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i top = _mm512_set1_epi32(255);
    const __m512i sum = _mm512_add_epi32(_mm512_add_epi32(_mm512_min_epi32(_mm512_max_epi32(red, zero), top),
                                                          _mm512_min_epi32(_mm512_max_epi32(green, zero), top)),
                                         _mm512_min_epi32(_mm512_max_epi32(blue, zero), top));
    return rgb_lanes::thirdOf(_mm512_add_epi32(sum, _mm512_set1_epi32(1)));
}

// Counts the first `pixels` pixels of a step, written at `rgb`, with their brightness.
inline void countStep(DistributionTally& tally, const std::uint8_t* rgb, const std::uint8_t* brightness,
                      std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i, rgb += 3) tally.addLevels(rgb[0], rgb[1], rgb[2], brightness[i]);
}

template <bool UnitGain>
[[ORVANTIX_TARGET_AVX512_VBMI]] void saturateRowsAvx512Of(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels,
                                                          const SaturationCurves& curves, int brightnessOffset,
                                                          DistributionTally* tally) {
    static const StepShuffles shuffles;
    const __m512i channelDwords[3] = {loadShuffle(shuffles.channelDwords[0]), loadShuffle(shuffles.channelDwords[1]),
                                      loadShuffle(shuffles.channelDwords[2])};
    const __m512i lookUpOrder = loadShuffle(shuffles.lookUpOrder);
    const __m512i pixelOrder = loadShuffle(shuffles.pixelOrder);
    const __mmask64 dwordStarts = 0x1111111111111111ULL;
    const __m512 factorSingle = _mm512_set1_ps(curves.factor);
    const __m512d factor = _mm512_set1_pd(curves.factor);
    const __m512i offset = _mm512_set1_epi32(brightnessOffset);
    alignas(16) std::uint8_t brightness[16];  // of the step before, until it is counted
    for (std::size_t p = 0; p < pixels; p += 16) {
        // A short last step loads zeros beyond the row, which the search leaves at zero.
        const std::size_t bytes = 3 * std::min<std::size_t>(16, pixels - p);
        const __mmask64 inRow = bytes == 48 ? 0xFFFFFFFFFFFFULL : (std::uint64_t{1} << bytes) - 1;
        const __m512i source = _mm512_maskz_loadu_epi8(inRow, in + 3 * p);
        __m512i value[3];
        for (int c = 0; c < 3; ++c) value[c] = _mm512_maskz_permutexvar_epi8(dwordStarts, channelDwords[c], source);
        __m256 channel[2][3];
        if constexpr (UnitGain) {
            __m512d sum0[2];
            const __m512i sum = _mm512_add_epi32(_mm512_add_epi32(value[0], value[1]), value[2]);
            sum0[0] = lowHalf(sum);
            sum0[1] = highHalf(sum);
            for (int c = 0; c < 3; ++c) {
                const __m512 scaled = _mm512_mul_ps(_mm512_cvtepi32_ps(value[c]), factorSingle);
                channel[0][c] = _mm512_castps512_ps256(scaled);
                channel[1][c] = _mm512_extractf32x8_ps(scaled, 1);
            }
            restoreChannelSums(channel[0], sum0[0]);
            restoreChannelSums(channel[1], sum0[1]);
        } else {
            __m512i gainBytes[4];
            lookUpGains(curves, _mm512_permutexvar_epi8(lookUpOrder, source), gainBytes);
            const __m512i low01 = _mm512_unpacklo_epi8(gainBytes[0], gainBytes[1]);
            const __m512i high01 = _mm512_unpackhi_epi8(gainBytes[0], gainBytes[1]);
            const __m512i low23 = _mm512_unpacklo_epi8(gainBytes[2], gainBytes[3]);
            const __m512i high23 = _mm512_unpackhi_epi8(gainBytes[2], gainBytes[3]);
            const __m512 gain[3] = {_mm512_castsi512_ps(_mm512_unpacklo_epi16(low01, low23)),
                                    _mm512_castsi512_ps(_mm512_unpackhi_epi16(low01, low23)),
                                    _mm512_castsi512_ps(_mm512_unpacklo_epi16(high01, high23))};
            // One half after the other keeps fewer registers live.
            for (int h = 0; h < 2; ++h) {
                __m512d gained[3];
                for (int c = 0; c < 3; ++c)
                    gained[c] = h == 0 ? _mm512_mul_pd(lowHalf(value[c]), lowHalf(gain[c]))
                                       : _mm512_mul_pd(highHalf(value[c]), highHalf(gain[c]));
                for (int c = 0; c < 3; ++c) channel[h][c] = _mm512_cvtpd_ps(_mm512_mul_pd(gained[c], factor));
                restoreChannelSums(channel[h], truncatedSum(gained[0], gained[1], gained[2]));
            }
        }

        const __m512i red = storedLevels(channel[0][0], channel[1][0], offset);
        const __m512i green = storedLevels(channel[0][1], channel[1][1], offset);
        const __m512i blue = storedLevels(channel[0][2], channel[1][2], offset);
        // Signed then unsigned saturation clamps each level into 0..255.
        const __m512i levels = _mm512_packus_epi16(_mm512_packs_epi32(red, green), _mm512_packs_epi32(blue, blue));
        _mm512_mask_storeu_epi8(out + 3 * p, inRow, _mm512_permutexvar_epi8(pixelOrder, levels));
        if (tally == nullptr) continue;
        // The step before is counted now, beside this step's arithmetic: the counting needs the
        // load and store ports and scalar units that the vector arithmetic leaves free. Its
        // brightness comes from the vector lanes, which keeps a table look-up off that path.
        if (p > 0) countStep(*tally, out + 3 * (p - 16), brightness, 16);
        _mm_store_si128(reinterpret_cast<__m128i*>(brightness),
                        _mm512_cvtepi32_epi8(brightnessOfLevels(red, green, blue)));
    }
    if (tally != nullptr && pixels > 0) {
        const std::size_t lastStep = (pixels - 1) / 16 * 16;
        countStep(*tally, out + 3 * lastStep, brightness, pixels - lastStep);
    }
}

}  // namespace

[[ORVANTIX_TARGET_AVX512_VBMI]] void saturateRowAvx512(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels,
                                                       const SaturationCurves& curves, int brightnessOffset,
                                                       DistributionTally* tally) {
    if (curves.unitGain)
        saturateRowsAvx512Of<true>(in, out, pixels, curves, brightnessOffset, tally);
    else
        saturateRowsAvx512Of<false>(in, out, pixels, curves, brightnessOffset, tally);
}

}  // namespace orvantix::enhance
