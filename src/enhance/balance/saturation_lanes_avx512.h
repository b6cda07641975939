#pragma once

// Arithmetic on eight double lanes for the Manual Balance saturation step's AVX-512 path, each
// result equal to the scalar step's for every input the step can meet. Callers carry
// [[ORVANTIX_TARGET_AVX512_VBMI]] and run only where `runsVectorPath(VectorPath::Avx512Vbmi)`.

#include "enhance/common/vector_intrinsics.h"
#include "enhance/common/vector_paths.h"

#include <cstdint>

namespace orvantix::enhance {

/// The double just below 0.5.
inline constexpr double kJustBelowHalf = 0.49999999999999994;

/// x rounded half away from zero (as roundHalfAway), as trunc(x + copysign(kJustBelowHalf, x)):
/// the sum reaches the next integer exactly when x lies at or beyond a half (at x = +-0.5 the
/// sum is a tie that goes to the even 1.0), and never passes it.
[[ORVANTIX_TARGET_AVX512_VBMI]] inline __m512d roundHalfAwayLanes8(__m512d x) {
    // (x & sign bit) | h: h with the sign of x.
    const __m512i signedHalf = _mm512_ternarylogic_epi64(_mm512_castpd_si512(x), _mm512_set1_epi64(INT64_MIN),
                                                         _mm512_castpd_si512(_mm512_set1_pd(kJustBelowHalf)), 0xEA);
    const __m512d shifted = _mm512_add_pd(x, _mm512_castsi512_pd(signedHalf));
    // The masked form with every lane on: the plain one starts from an undefined register,
    // which GCC 12 reports as uninitialised where this is inlined.
    return _mm512_mask_roundscale_pd(shifted, 0xFF, shifted, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
}

/// d / 3.0 for integer-valued d, without a division: q = d x (1/3), then q corrected by the
/// exact remainder d - 3q (one fused multiply-add) times 1/3. Equal to the division for every
/// integer |d| <= kExactThirdsLimit (the tests check each one); the saturation step meets
/// |d| <= 6 x the largest gained value, below 4000 for the slider curves.
inline constexpr std::int64_t kExactThirdsLimit = std::int64_t{1} << 22;

[[ORVANTIX_TARGET_AVX512_VBMI]] inline __m512d thirdOfLanes8(__m512d d) {
    const __m512d oneThird = _mm512_set1_pd(1.0 / 3.0);
    const __m512d quotient = _mm512_mul_pd(d, oneThird);
    const __m512d remainder = _mm512_fnmadd_pd(quotient, _mm512_set1_pd(3.0), d);
    return _mm512_fmadd_pd(remainder, oneThird, quotient);
}

}  // namespace orvantix::enhance
