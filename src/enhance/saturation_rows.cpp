#include "enhance/saturation_rows.h"

#include "enhance/round_half_away.h"

#include "enhance/manual_balance_lanes.h"
#include "enhance/vector_intrinsics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace orvantix::enhance {
namespace {

std::uint8_t storeChannel(double value) {
    if (value <= 0.0) return 0;
    if (value > 255.0) return 255;
    return static_cast<std::uint8_t>(value);
}

inline void saturatePixel(const std::uint8_t* in, std::uint8_t* out, const SaturationCurves& curves, int offset) {
    const double g0 = curves.gained[in[0]], g1 = curves.gained[in[1]], g2 = curves.gained[in[2]];
    const auto sum0 = static_cast<std::int64_t>(g0 + g1 + g2);
    const double factor = curves.factor;
    auto c0 = static_cast<float>(g0 * factor), c1 = static_cast<float>(g1 * factor), c2 = static_cast<float>(g2 * factor);
    std::int64_t d = sum0 - roundHalfAway(static_cast<double>(c0) + c1 + c2);
    // With d = 0 the candidates equal the channels and cannot improve, so the search ends.
    while (d != 0) {
        const double third = d / 3.0;
        const auto n0 = static_cast<float>(c0 + third);
        const auto n1 = static_cast<float>(c1 + third);
        const auto n2 = static_cast<float>(c2 + third);
        const std::int64_t next = sum0 - roundHalfAway(static_cast<double>(n0) + n1 + n2);
        if (std::llabs(next) >= std::llabs(d)) break;
        c0 = n0;
        c1 = n1;
        c2 = n2;
        d = next;
    }
    out[0] = storeChannel(static_cast<double>(c0) + offset);
    out[1] = storeChannel(static_cast<double>(c1) + offset);
    out[2] = storeChannel(static_cast<double>(c2) + offset);
}

void saturateRowScalar(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels, const SaturationCurves& curves,
                       int brightnessOffset) {
    for (std::size_t p = 0; p < pixels; ++p) saturatePixel(in + 3 * p, out + 3 * p, curves, brightnessOffset);
}

// Vector helpers: four pixels per lane set, every value a double. Single-precision steps go
// through a float conversion and back, which is exact, so each lane follows the scalar path.
__attribute__((target("avx2"))) inline __m256d roundHalfAwayLanes(__m256d x) {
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
__attribute__((target("avx2"))) inline __m256d lanes(const Value* table, const std::uint8_t* pixels, int channel) {
    return _mm256_setr_pd(table[pixels[channel]], table[pixels[channel + 3]], table[pixels[channel + 6]],
                          table[pixels[channel + 9]]);
}

__attribute__((target("avx2"))) inline __m256d toSingle(__m256d x) {
    return _mm256_cvtps_pd(_mm256_cvtpd_ps(x));
}

__attribute__((target("avx2"))) inline __m256d absLanes(__m256d x) {
    return _mm256_andnot_pd(_mm256_set1_pd(-0.0), x);
}

__attribute__((target("avx2"))) inline __m128i storedLanes(__m256d x) {
    const __m256d clamped = _mm256_min_pd(_mm256_max_pd(x, _mm256_setzero_pd()), _mm256_set1_pd(255.0));
    return _mm256_cvttpd_epi32(clamped);
}

__attribute__((target("avx2"))) void saturateRowAvx2(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels,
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
        __m256d d = _mm256_sub_pd(sum0, roundHalfAwayLanes(_mm256_add_pd(_mm256_add_pd(c0, c1), c2)));
        __m256d active = _mm256_cmp_pd(d, zero, _CMP_NEQ_OQ);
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
        const __m128i pixelsOut = _mm_shuffle_epi8(planar, _mm_setr_epi8(0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7, 11, -1, -1, -1, -1));
        std::uint8_t* o = out + 3 * p;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(o), pixelsOut);
        const auto tail = static_cast<std::uint32_t>(_mm_extract_epi32(pixelsOut, 2));
        std::memcpy(o + 8, &tail, 4);
    }
    saturateRowScalar(in + 3 * p, out + 3 * p, pixels - p, curves, brightnessOffset);
}

// The AVX-512 path takes 16 pixels per step and works out each half of 8 in double lanes. Where
// it leaves the scalar steps, it does so with results proven equal (manual_balance_lanes.h for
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
ORVANTIX_BALANCE_AVX512 inline void restoreChannelSums(__m256 (&channel)[3], __m512d sum0) {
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
        const __m512d next = _mm512_sub_pd(sum0, roundHalfAwayLanes8(_mm512_add_pd(_mm512_add_pd(wide0, wide1), wide2)));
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

ORVANTIX_BALANCE_AVX512 inline __m512i loadShuffle(const std::uint8_t (&shuffle)[64]) { return _mm512_loadu_si512(shuffle); }

// The gains of 64 byte values, one register per byte of their single-precision patterns. The
// sixteen quarters of the byte planes are read from memory at each use rather than kept in
// registers, which the rest of the step needs.
ORVANTIX_BALANCE_AVX512 inline void lookUpGains(const SaturationCurves& curves, __m512i values, __m512i (&bytes)[4]) {
    const __mmask64 upperHalf = _mm512_movepi8_mask(values);
    for (std::size_t k = 0; k < 4; ++k) {
        const std::uint8_t* plane = curves.gainBytes[k].data();
        const __m512i low = _mm512_permutex2var_epi8(_mm512_loadu_si512(plane), values, _mm512_loadu_si512(plane + 64));
        const __m512i high =
            _mm512_permutex2var_epi8(_mm512_loadu_si512(plane + 128), values, _mm512_loadu_si512(plane + 192));
        bytes[k] = _mm512_mask_blend_epi8(upperHalf, low, high);
    }
}

ORVANTIX_BALANCE_AVX512 inline __m512d lowHalf(__m512i dwords) { return _mm512_cvtepi32_pd(_mm512_castsi512_si256(dwords)); }
ORVANTIX_BALANCE_AVX512 inline __m512d highHalf(__m512i dwords) {
    return _mm512_cvtepi32_pd(_mm512_extracti64x4_epi64(dwords, 1));
}
ORVANTIX_BALANCE_AVX512 inline __m512d lowHalf(__m512 floats) { return _mm512_cvtps_pd(_mm512_castps512_ps256(floats)); }
ORVANTIX_BALANCE_AVX512 inline __m512d highHalf(__m512 floats) { return _mm512_cvtps_pd(_mm512_extractf32x8_ps(floats, 1)); }

ORVANTIX_BALANCE_AVX512 inline __m512d truncatedSum(__m512d a, __m512d b, __m512d c) {
    return _mm512_roundscale_pd(_mm512_add_pd(_mm512_add_pd(a, b), c), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
}

// floor(channel) + offset, 16 pixels.
ORVANTIX_BALANCE_AVX512 inline __m512i storedLevels(__m256 low, __m256 high, __m512i offset) {
    const __m512 channel = _mm512_insertf32x8(_mm512_castps256_ps512(low), high, 1);
    return _mm512_add_epi32(_mm512_cvt_roundps_epi32(channel, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC), offset);
}

// The brightness of 16 pixels from their unclamped levels: nearest(s / 3.0) = floor((s + 1) / 3)
// for the clamped channel sum s (as brightness_rows.cpp), (s + 1) x 21846 >> 16 in 16-bit lanes.
ORVANTIX_BALANCE_AVX512 inline __m512i brightnessOfLevels(__m512i red, __m512i green, __m512i blue) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i top = _mm512_set1_epi32(255);
    const __m512i sum = _mm512_add_epi32(
        _mm512_add_epi32(_mm512_min_epi32(_mm512_max_epi32(red, zero), top), _mm512_min_epi32(_mm512_max_epi32(green, zero), top)),
        _mm512_min_epi32(_mm512_max_epi32(blue, zero), top));
    return _mm512_mulhi_epu16(_mm512_add_epi32(sum, _mm512_set1_epi32(1)), _mm512_set1_epi32(21846));
}

// Counts the first `pixels` pixels of a step, written at `rgb`, with their brightness.
inline void countStep(DistributionTally& tally, const std::uint8_t* rgb, const std::uint8_t* brightness, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i, rgb += 3) tally.addLevels(rgb[0], rgb[1], rgb[2], brightness[i]);
}

template <bool UnitGain>
ORVANTIX_BALANCE_AVX512 void saturateRowAvx512(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels,
                                       const SaturationCurves& curves, int brightnessOffset, DistributionTally* tally) {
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
        _mm_store_si128(reinterpret_cast<__m128i*>(brightness), _mm512_cvtepi32_epi8(brightnessOfLevels(red, green, blue)));
    }
    if (tally != nullptr && pixels > 0) {
        const std::size_t lastStep = (pixels - 1) / 16 * 16;
        countStep(*tally, out + 3 * lastStep, brightness, pixels - lastStep);
    }
}

}  // namespace

SaturationCurves saturationCurves(const std::array<float, 256>& gain, float factor) {
    SaturationCurves curves;
    double largest = 0.0;
    curves.factor = factor;
    for (std::size_t v = 0; v < 256; ++v) {
        curves.gained[v] = static_cast<double>(v) * static_cast<double>(gain[v]);
        curves.unitGain = curves.unitGain && gain[v] == 1.0f;
        std::uint32_t pattern = 0;
        std::memcpy(&pattern, &gain[v], sizeof pattern);
        for (std::size_t k = 0; k < 4; ++k) curves.gainBytes[k][v] = static_cast<std::uint8_t>(pattern >> (8 * k));
        largest = std::max(largest, std::fabs(curves.gained[v]));
    }
    curves.boundedRounding = 6.0 * largest * std::max(1.0f, std::fabs(factor)) + 1.0 < 0.01 * 0x1p23;
    return curves;
}

bool runsSaturationPath(SaturationPath path) {
    switch (path) {
    case SaturationPath::Scalar: return true;
    case SaturationPath::Avx2: return __builtin_cpu_supports("avx2");
    case SaturationPath::Avx512:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
               __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq") &&
               __builtin_cpu_supports("avx512vbmi");
    }
    return false;
}

SaturationPath fastestSaturationPath() {
    static const SaturationPath fastest = runsSaturationPath(SaturationPath::Avx512) ? SaturationPath::Avx512
                                          : runsSaturationPath(SaturationPath::Avx2) ? SaturationPath::Avx2
                                                                                      : SaturationPath::Scalar;
    return fastest;
}

void saturateRowOn(SaturationPath path, const std::uint8_t* in, std::uint8_t* out, std::size_t pixels,
                   const SaturationCurves& curves, int brightnessOffset, DistributionTally* tally) {
    switch (path) {
    case SaturationPath::Scalar: saturateRowScalar(in, out, pixels, curves, brightnessOffset); break;
    case SaturationPath::Avx2: saturateRowAvx2(in, out, pixels, curves, brightnessOffset); break;
    case SaturationPath::Avx512:
        if (curves.boundedRounding) {
            if (curves.unitGain)
                saturateRowAvx512<true>(in, out, pixels, curves, brightnessOffset, tally);
            else
                saturateRowAvx512<false>(in, out, pixels, curves, brightnessOffset, tally);
            return;
        }
        saturateRowAvx2(in, out, pixels, curves, brightnessOffset);
        break;
    }
    if (tally != nullptr) tally->addPixels(out, pixels);
}

void saturateRow(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels, const SaturationCurves& curves,
                 int brightnessOffset, DistributionTally* tally) {
    saturateRowOn(fastestSaturationPath(), in, out, pixels, curves, brightnessOffset, tally);
}

}  // namespace orvantix::enhance
