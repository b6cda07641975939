// The ring sums of manual noise reduction in AVX-512, eight channel values of a row at a time.
//
// Every neighbour is an unfiltered level, so each term comes from the level-pair table, and the
// sums are exact in double whatever their order: a weight is at least 1 / 501 > 2^-9, so it is a
// multiple of 2^-32, and a weighted value is 0 or at least 0.0877 x 2^-9 > 2^-13, a multiple of
// 2^-36; a ring's weights stay below 2^5 and its values below 2^10, within the 53 bits of a
// double. So the eight lanes can be eight consecutive values of the row (about three pixels,
// channels interleaved as in the planes): their centre and neighbour bytes are eight
// consecutive bytes of the picture, and one gather brings their (weight, value) pairs.

#include "enhance/common/vector_intrinsics.h"
#include "enhance/common/vector_paths.h"
#include "enhance/noise/manual_noise_filter_vector.h"
#include "enhance/noise/noise_constants.h"

namespace orvantix::enhance::manual_noise {

namespace {

[[ORVANTIX_TARGET_AVX512, gnu::always_inline]] inline __m256i eightLevels(const std::uint8_t* bytes, __mmask16 lanes) {
    return _mm256_cvtepu8_epi32(_mm_maskz_loadu_epi8(lanes, bytes));
}

}  // namespace

[[ORVANTIX_TARGET_AVX512]] void ringSumsOfRowAvx512(const std::uint8_t* row, std::ptrdiff_t rowBytes,
                                                    const kernel::PackedLevelPairs& table, std::int32_t firstColumn,
                                                    std::int32_t endColumn, float* planes, std::size_t planeValues) {
    if (endColumn <= firstColumn) return;
    const std::size_t count = 3 * static_cast<std::size_t>(endColumn - firstColumn);
    const std::uint8_t* const first = row + 3 * static_cast<std::ptrdiff_t>(firstColumn);
    const double* const pairs = reinterpret_cast<const double*>(table.pairs.data());
    // Weights of the eight pairs to the low half, values to the high half.
    const __m512i split = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11, 13, 15);
    for (std::size_t start = 0; start < count; start += 8) {
        // The last group may be short: its missing lanes read, gather and store nothing.
        const auto lanes = static_cast<__mmask8>(count - start >= 8 ? 0xff : (1u << (count - start)) - 1);
        const std::uint8_t* const centre = first + start;
        const __m256i centreRow = _mm256_slli_epi32(eightLevels(centre, lanes), 8);
        __m512d weights[4];
        __m512d values[4];
        for (int ring = 1; ring < 4; ++ring) {
            weights[ring] = _mm512_setzero_pd();
            values[ring] = _mm512_setzero_pd();
        }
#pragma GCC unroll 7
        for (int dy = -kFilterRadius; dy <= kFilterRadius; ++dy) {
#pragma GCC unroll 7
            for (int dx = -kFilterRadius; dx <= kFilterRadius; ++dx) {
                const int ring = kernel::ringOf(dx, dy);
                if (ring == 0) continue;
                const __m256i index = _mm256_add_epi32(centreRow, eightLevels(centre + dy * rowBytes + 3 * dx, lanes));
                const __m512d found = _mm512_mask_i32gather_pd(_mm512_setzero_pd(), lanes, index, pairs, 8);
                const __m512 apart = _mm512_permutexvar_ps(split, _mm512_castpd_ps(found));
                const __m256 highHalf = _mm256_castpd_ps(_mm512_extractf64x4_pd(_mm512_castps_pd(apart), 1));
                weights[ring] = _mm512_add_pd(weights[ring], _mm512_cvtps_pd(_mm512_castps512_ps256(apart)));
                values[ring] = _mm512_add_pd(values[ring], _mm512_cvtps_pd(highHalf));
            }
        }
        for (int ring = 1; ring < 4; ++ring) {
            _mm256_mask_storeu_ps(planes + (2 * ring - 2) * planeValues + start, lanes, _mm512_cvtpd_ps(weights[ring]));
            _mm256_mask_storeu_ps(planes + (2 * ring - 1) * planeValues + start, lanes, _mm512_cvtpd_ps(values[ring]));
        }
    }
}

}  // namespace orvantix::enhance::manual_noise
