#pragma once

// Building blocks of the AVX-512 kernels over RGB bytes (brightness, grey and sepia, the
// saturation step's brightness count), proved here once. Callers carry
// [[ORVANTIX_TARGET_AVX512_VBMI]] and run only where `runsVectorPath(VectorPath::Avx512Vbmi)`.

#include <cstddef>
#include <cstdint>

#include "enhance/common/vector_intrinsics.h"
#include "enhance/common/vector_paths.h"

namespace orvantix::enhance::rgb_lanes {

/// Pixels per `channelSums` step: 96 bytes, 64 from a first register and 32 from a second.
inline constexpr std::size_t kPixelsPerStep = 32;

/// Byte 2i of shuffle c picks channel c of pixel i from the 96 bytes (an index of 64 or more
/// picks from the second register); odd bytes stay zero, so each pixel's channel is a word.
struct ChannelShuffles {
    std::uint8_t channel[3][64]{};
    ChannelShuffles() {
        for (int i = 0; i < 32; ++i)
            for (int c = 0; c < 3; ++c) channel[c][2 * i] = static_cast<std::uint8_t>(3 * i + c);
    }
};

/// The three channel shuffles in registers, loaded once per row.
struct ChannelSorter {
    __m512i channel[3];
};

[[ORVANTIX_TARGET_AVX512_VBMI, gnu::always_inline]] inline ChannelSorter channelSorter() {
    static const ChannelShuffles shuffles;
    return {{_mm512_loadu_si512(shuffles.channel[0]), _mm512_loadu_si512(shuffles.channel[1]),
             _mm512_loadu_si512(shuffles.channel[2])}};
}

/// The 96 bytes of 32 pixels at `pixels`: the first 64 and the next 32 (the upper half of
/// `second` zero).
struct PixelBlock {
    __m512i first;
    __m512i second;
};

[[ORVANTIX_TARGET_AVX512_VBMI, gnu::always_inline]] inline PixelBlock loadPixelBlock(const std::uint8_t* pixels) {
    return {_mm512_loadu_si512(pixels), _mm512_maskz_loadu_epi8(0xFFFFFFFFULL, pixels + 64)};
}

/// r + g + b of each of the block's 32 pixels, one 16-bit lane each (0..765).
[[ORVANTIX_TARGET_AVX512_VBMI, gnu::always_inline]] inline __m512i channelSums(const ChannelSorter& sorter,
                                                                               const PixelBlock& block) {
    const __mmask64 evenBytes = 0x5555555555555555ULL;
    return _mm512_add_epi16(
        _mm512_add_epi16(_mm512_maskz_permutex2var_epi8(evenBytes, block.first, sorter.channel[0], block.second),
                         _mm512_maskz_permutex2var_epi8(evenBytes, block.first, sorter.channel[1], block.second)),
        _mm512_maskz_permutex2var_epi8(evenBytes, block.first, sorter.channel[2], block.second));
}

/// The largest x for which `thirdOf` is exact.
inline constexpr int kThirdOfLimit = 873;

/// floor(x / 3) of every 16-bit lane x in 0..kThirdOfLimit, as (x x 21846) >> 16: that is
/// x / 3 + x / 98304, and the error x / 98304 < 1/3 stays below the gap of at least 1/3 between
/// x / 3 and the next integer above it. (Lanes of 32 bits whose values are below 2^16 work too:
/// their upper words are zero and stay zero.) The tests check every x.
[[ORVANTIX_TARGET_AVX512_VBMI, gnu::always_inline]] inline __m512i thirdOf(__m512i x) {
    return _mm512_mulhi_epu16(x, _mm512_set1_epi16(21846));
}

/// The brightness nearest(s / 3.0) of every 16-bit channel sum s (0..765), as floor((s + 1) / 3):
/// s / 3 lies 0, 1/3 or 2/3 above an integer, so it never sits on a half, and adding 1/3 before
/// the floor rounds it to the nearest integer.
[[ORVANTIX_TARGET_AVX512_VBMI, gnu::always_inline]] inline __m512i brightnessOfSums(__m512i sums) {
    return thirdOf(_mm512_add_epi16(sums, _mm512_set1_epi16(1)));
}

}  // namespace orvantix::enhance::rgb_lanes
