// Grey and sepia 32 pixels per step, with integer forms of the definitions for a channel sum s:
// nearest(s / 3.0) = floor((s + 1) / 3) (rgb_lanes::brightnessOfSums), and
// T(s / 3.0 + k) = floor((s + 3k) / 3) clamped, because s / 3 lies 0, 1/3 or 2/3 above an
// integer and rounding the double never carries it across one. The tests compare both per sum.

#include "enhance/common/rgb_lanes_avx512.h"
#include "enhance/grey_sepia/tone_vector.h"

#include <array>

namespace orvantix::enhance {
namespace {

// Output shuffles for 32 pixels (96 bytes: 64 in a first register, 32 in a second) from the
// per-pixel words of the results. An index of 64 or more picks from the second operand.
struct ToneShuffles {
    std::array<std::uint8_t, 64> redGreen[2]{};  // output bytes 0..63, 64..95: red or green of pixel j / 3
    std::array<std::uint8_t, 64> blue[2]{};      // the same, blue
    std::uint64_t blueBytes[2] = {0, 0};         // which output bytes are blue
    std::array<std::uint8_t, 64> grey[2]{};      // every output byte from the pixel's one value

    ToneShuffles() {
        for (int j = 0; j < 96; ++j) {
            const int half = j / 64;
            const auto at = static_cast<std::size_t>(j % 64);
            const int pixel = j / 3;
            const int c = j % 3;
            redGreen[half][at] = static_cast<std::uint8_t>(2 * pixel + (c == 1 ? 64 : 0));
            blue[half][at] = static_cast<std::uint8_t>(2 * pixel);
            grey[half][at] = static_cast<std::uint8_t>(2 * pixel);
            if (c == 2) blueBytes[half] |= std::uint64_t{1} << at;
        }
    }
};

[[ORVANTIX_TARGET_AVX512_VBMI, gnu::always_inline]] inline __m512i loadShuffle(
    const std::array<std::uint8_t, 64>& shuffle) {
    return _mm512_loadu_si512(shuffle.data());
}

}  // namespace

[[ORVANTIX_TARGET_AVX512_VBMI]] std::size_t toneRowAvx512(ToneEffect effect, std::uint8_t* row, std::size_t pixels) {
    static const ToneShuffles shuffles;
    const rgb_lanes::ChannelSorter sorter = rgb_lanes::channelSorter();
    const __m512i greyLow = loadShuffle(shuffles.grey[0]), greyHigh = loadShuffle(shuffles.grey[1]);
    const __m512i redGreenLow = loadShuffle(shuffles.redGreen[0]), redGreenHigh = loadShuffle(shuffles.redGreen[1]);
    const __m512i blueLow = loadShuffle(shuffles.blue[0]), blueHigh = loadShuffle(shuffles.blue[1]);
    const __mmask64 firstHalf = 0xFFFFFFFFULL;
    const __m512i byteLimit = _mm512_set1_epi16(255);
    std::size_t p = 0;
    for (; p + rgb_lanes::kPixelsPerStep <= pixels; p += rgb_lanes::kPixelsPerStep) {
        std::uint8_t* q = row + 3 * p;
        const __m512i sum = rgb_lanes::channelSums(sorter, rgb_lanes::loadPixelBlock(q));
        __m512i low, high;
        if (effect == ToneEffect::Grey) {
            const __m512i grey = rgb_lanes::brightnessOfSums(sum);
            low = _mm512_permutexvar_epi8(greyLow, grey);
            high = _mm512_permutexvar_epi8(greyHigh, grey);
        } else {
            // Red s + 108 and green s + 6 stay within rgb_lanes::kThirdOfLimit (873).
            const __m512i red =
                _mm512_min_epu16(rgb_lanes::thirdOf(_mm512_add_epi16(sum, _mm512_set1_epi16(108))), byteLimit);
            const __m512i green =
                _mm512_min_epu16(rgb_lanes::thirdOf(_mm512_add_epi16(sum, _mm512_set1_epi16(6))), byteLimit);
            const __m512i blue = rgb_lanes::thirdOf(_mm512_subs_epu16(sum, _mm512_set1_epi16(114)));
            low = _mm512_mask_permutexvar_epi8(_mm512_permutex2var_epi8(red, redGreenLow, green), shuffles.blueBytes[0],
                                               blueLow, blue);
            high = _mm512_mask_permutexvar_epi8(_mm512_permutex2var_epi8(red, redGreenHigh, green),
                                                shuffles.blueBytes[1], blueHigh, blue);
        }
        _mm512_storeu_si512(q, low);
        _mm512_mask_storeu_epi8(q + 64, firstHalf, high);
    }
    return p;
}

}  // namespace orvantix::enhance
