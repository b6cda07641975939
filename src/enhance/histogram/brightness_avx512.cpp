/*
 * Computes brightness 32 pixels per step. channelSums gives 16-bit channel sums, brightnessOfSums
 * turns them into rounded thirds, and the thirds are narrowed to 32 output bytes. It returns the
 * number of pixels done, a multiple of 32.
 */
#include "enhance/common/rgb_lanes_avx512.h"
#include "enhance/histogram/brightness_vector.h"

namespace orvantix::enhance {

[[ORVANTIX_TARGET_AVX512_VBMI]] std::size_t brightnessOfPixelsAvx512(const std::uint8_t* pixels, std::size_t count,
                                                                     std::uint8_t* brightness) {
    const rgb_lanes::ChannelSorter sorter = rgb_lanes::channelSorter();
    std::size_t p = 0;
    for (; p + rgb_lanes::kPixelsPerStep <= count; p += rgb_lanes::kPixelsPerStep) {
        const __m512i sums = rgb_lanes::channelSums(sorter, rgb_lanes::loadPixelBlock(pixels + 3 * p));
        // The narrowing keeps the low byte of each value, and brightness never exceeds 255, so no
        // information is lost.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(brightness + p),
                            _mm512_cvtepi16_epi8(rgb_lanes::brightnessOfSums(sums)));
    }
    return p;
}

}  // namespace orvantix::enhance
