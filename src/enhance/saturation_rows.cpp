#include "enhance/saturation_rows.h"

#include "enhance/round_half_away.h"

#include "enhance/vector_intrinsics.h"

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

#define ORVANTIX_AVX512 __attribute__((target("avx512f,avx512vl,avx512bw")))

// The same steps eight pixels at a time, with mask registers instead of blends.
template <typename Value>
ORVANTIX_AVX512 inline __m512d lanes8(const Value* table, const std::uint8_t* pixels, int channel) {
    return _mm512_setr_pd(table[pixels[channel]], table[pixels[channel + 3]], table[pixels[channel + 6]],
                          table[pixels[channel + 9]], table[pixels[channel + 12]], table[pixels[channel + 15]],
                          table[pixels[channel + 18]], table[pixels[channel + 21]]);
}

ORVANTIX_AVX512 inline __m512d roundHalfAwayLanes8(__m512d x) {
    const __m512d whole = _mm512_roundscale_pd(x, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    const __m512d fraction = _mm512_sub_pd(x, whole);
    const __m512d one = _mm512_set1_pd(1.0);
    const __mmask8 up = _mm512_cmp_pd_mask(fraction, _mm512_set1_pd(0.5), _CMP_GE_OQ);
    const __mmask8 down = _mm512_cmp_pd_mask(fraction, _mm512_set1_pd(-0.5), _CMP_LE_OQ);
    const __m512d raised = _mm512_mask_add_pd(whole, up, whole, one);
    return _mm512_mask_sub_pd(raised, down, raised, one);
}

ORVANTIX_AVX512 inline __m512d toSingle8(__m512d x) { return _mm512_cvtps_pd(_mm512_cvtpd_ps(x)); }

ORVANTIX_AVX512 inline __m128i storedBytes8(__m512d x) {
    const __m512d clamped = _mm512_min_pd(_mm512_max_pd(x, _mm512_setzero_pd()), _mm512_set1_pd(255.0));
    return _mm256_cvtepi32_epi8(_mm512_cvttpd_epi32(clamped));
}

ORVANTIX_AVX512 void saturateRowAvx512(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels,
                                       const SaturationCurves& curves, int brightnessOffset) {
    const double* gained = curves.gained.data();
    const __m512d factor = _mm512_set1_pd(curves.factor);
    const __m512d offset = _mm512_set1_pd(brightnessOffset);
    const __m512d three = _mm512_set1_pd(3.0);
    const __m512d zero = _mm512_setzero_pd();
    // Interleaving r0..r7 g0..g7 (first source) and b0..b7 (second) into 24 bytes of pixels.
    const __m128i head = _mm_setr_epi8(0, 8, -1, 1, 9, -1, 2, 10, -1, 3, 11, -1, 4, 12, -1, 5);
    const __m128i headBlue = _mm_setr_epi8(-1, -1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1);
    const __m128i rest = _mm_setr_epi8(13, -1, 6, 14, -1, 7, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i restBlue = _mm_setr_epi8(-1, 5, -1, -1, 6, -1, -1, 7, -1, -1, -1, -1, -1, -1, -1, -1);
    std::size_t p = 0;
    for (; p + 8 <= pixels; p += 8) {
        const std::uint8_t* q = in + 3 * p;
        const __m512d g0 = lanes8(gained, q, 0), g1 = lanes8(gained, q, 1), g2 = lanes8(gained, q, 2);
        const __m512d sum0 =
            _mm512_roundscale_pd(_mm512_add_pd(_mm512_add_pd(g0, g1), g2), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
        __m512d c0 = toSingle8(_mm512_mul_pd(g0, factor));
        __m512d c1 = toSingle8(_mm512_mul_pd(g1, factor));
        __m512d c2 = toSingle8(_mm512_mul_pd(g2, factor));
        __m512d d = _mm512_sub_pd(sum0, roundHalfAwayLanes8(_mm512_add_pd(_mm512_add_pd(c0, c1), c2)));
        __mmask8 active = _mm512_cmp_pd_mask(d, zero, _CMP_NEQ_OQ);
        while (active != 0) {
            const __m512d third = _mm512_div_pd(d, three);
            const __m512d n0 = toSingle8(_mm512_add_pd(c0, third));
            const __m512d n1 = toSingle8(_mm512_add_pd(c1, third));
            const __m512d n2 = toSingle8(_mm512_add_pd(c2, third));
            const __m512d next = _mm512_sub_pd(sum0, roundHalfAwayLanes8(_mm512_add_pd(_mm512_add_pd(n0, n1), n2)));
            const __mmask8 better =
                active & _mm512_cmp_pd_mask(_mm512_abs_pd(next), _mm512_abs_pd(d), _CMP_LT_OQ);
            c0 = _mm512_mask_mov_pd(c0, better, n0);
            c1 = _mm512_mask_mov_pd(c1, better, n1);
            c2 = _mm512_mask_mov_pd(c2, better, n2);
            d = _mm512_mask_mov_pd(d, better, next);
            active = better & _mm512_cmp_pd_mask(d, zero, _CMP_NEQ_OQ);
        }
        const __m128i redGreen = _mm_unpacklo_epi64(storedBytes8(_mm512_add_pd(c0, offset)),
                                                    storedBytes8(_mm512_add_pd(c1, offset)));
        const __m128i blue = storedBytes8(_mm512_add_pd(c2, offset));
        std::uint8_t* o = out + 3 * p;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o),
                         _mm_or_si128(_mm_shuffle_epi8(redGreen, head), _mm_shuffle_epi8(blue, headBlue)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(o + 16),
                         _mm_or_si128(_mm_shuffle_epi8(redGreen, rest), _mm_shuffle_epi8(blue, restBlue)));
    }
    saturateRowAvx2(in + 3 * p, out + 3 * p, pixels - p, curves, brightnessOffset);
}

}  // namespace

bool runsSaturationPath(SaturationPath path) {
    switch (path) {
    case SaturationPath::Scalar: return true;
    case SaturationPath::Avx2: return __builtin_cpu_supports("avx2");
    case SaturationPath::Avx512:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
               __builtin_cpu_supports("avx512bw");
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
                   const SaturationCurves& curves, int brightnessOffset) {
    switch (path) {
    case SaturationPath::Scalar: saturateRowScalar(in, out, pixels, curves, brightnessOffset); return;
    case SaturationPath::Avx2: saturateRowAvx2(in, out, pixels, curves, brightnessOffset); return;
    case SaturationPath::Avx512: saturateRowAvx512(in, out, pixels, curves, brightnessOffset); return;
    }
}

void saturateRow(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels, const SaturationCurves& curves,
                 int brightnessOffset) {
    saturateRowOn(fastestSaturationPath(), in, out, pixels, curves, brightnessOffset);
}

}  // namespace orvantix::enhance
