#include "enhance/tone_rows.h"

#include "enhance/histogram.h"

#include "enhance/vector_intrinsics.h"

#include <array>

namespace orvantix::enhance {
namespace {

constexpr int kChannelSums = 766;

// The new red, green and blue for each channel sum: both effects depend on the sum alone.
using ToneTable = std::array<std::array<std::uint8_t, 3>, kChannelSums>;

std::uint8_t truncateToByte(double value) {
    if (value < 0.0) return 0;
    if (value > 255.0) return 255;
    return static_cast<std::uint8_t>(value);
}

ToneTable greyTable() {
    ToneTable table{};
    for (int s = 0; s < kChannelSums; ++s) {
        const std::uint8_t v = brightnessOfSum(s);
        table[static_cast<std::size_t>(s)] = {v, v, v};
    }
    return table;
}

ToneTable sepiaTable() {
    ToneTable table{};
    for (int s = 0; s < kChannelSums; ++s) {
        const double m = s / 3.0;
        table[static_cast<std::size_t>(s)] = {truncateToByte(m + 36), truncateToByte(m + 2), truncateToByte(m - 38)};
    }
    return table;
}

const ToneTable& tableOf(ToneEffect effect) {
    static const ToneTable grey = greyTable();
    static const ToneTable sepia = sepiaTable();
    return effect == ToneEffect::Grey ? grey : sepia;
}

void toneRowTable(ToneEffect effect, std::uint8_t* row, std::size_t pixels) {
    const ToneTable& table = tableOf(effect);
    std::uint8_t* const end = row + 3 * pixels;
    for (std::uint8_t* pixel = row; pixel != end; pixel += 3) {
        const std::array<std::uint8_t, 3>& tone = table[static_cast<std::size_t>(pixel[0] + pixel[1] + pixel[2])];
        pixel[0] = tone[0];
        pixel[1] = tone[1];
        pixel[2] = tone[2];
    }
}

// Byte shuffles for 32 pixels (96 bytes: 64 in a first register, 32 in a second). An index
// of 64 or more picks from the second register.
struct ToneShuffles {
    std::array<std::uint8_t, 64> channel[3]{};  // byte 2i of lane i <- channel c of pixel i
    std::array<std::uint8_t, 64> redGreen[2]{};  // output bytes 0..63, 64..95: red or green of pixel j / 3
    std::array<std::uint8_t, 64> blue[2]{};      // the same, blue
    std::uint64_t blueBytes[2] = {0, 0};         // which output bytes are blue
    std::array<std::uint8_t, 64> grey[2]{};      // every output byte from the pixel's one value

    ToneShuffles() {
        for (int i = 0; i < 32; ++i)
            for (int c = 0; c < 3; ++c) channel[c][static_cast<std::size_t>(2 * i)] = static_cast<std::uint8_t>(3 * i + c);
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

const ToneShuffles& toneShuffles() {
    static const ToneShuffles shuffles;
    return shuffles;
}

#define ORVANTIX_AVX512_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))

ORVANTIX_AVX512_VBMI inline __m512i loadShuffle(const std::array<std::uint8_t, 64>& shuffle) {
    return _mm512_loadu_si512(shuffle.data());
}

// floor(x / 3) for x up to 873 as (x x 21846) >> 16: the error x / 98304 stays below the gap of
// at least 1/3 between x / 3 and the next integer.
ORVANTIX_AVX512_VBMI inline __m512i thirdOf(__m512i x) { return _mm512_mulhi_epu16(x, _mm512_set1_epi16(21846)); }

// Integer forms of the definitions for a channel sum s: nearest(s / 3.0) = floor((s + 1) / 3),
// and T(s / 3.0 + k) = floor((s + 3k) / 3) clamped, because s / 3 lies 0, 1/3 or 2/3 above an
// integer and rounding the double never carries it across one. Tests compare both per sum.
ORVANTIX_AVX512_VBMI void toneRowAvx512(ToneEffect effect, std::uint8_t* row, std::size_t pixels) {
    const ToneShuffles& shuffles = toneShuffles();
    const __m512i channel0 = loadShuffle(shuffles.channel[0]);
    const __m512i channel1 = loadShuffle(shuffles.channel[1]);
    const __m512i channel2 = loadShuffle(shuffles.channel[2]);
    const __m512i greyLow = loadShuffle(shuffles.grey[0]), greyHigh = loadShuffle(shuffles.grey[1]);
    const __m512i redGreenLow = loadShuffle(shuffles.redGreen[0]), redGreenHigh = loadShuffle(shuffles.redGreen[1]);
    const __m512i blueLow = loadShuffle(shuffles.blue[0]), blueHigh = loadShuffle(shuffles.blue[1]);
    const __mmask64 evenBytes = 0x5555555555555555ULL;
    const __mmask64 firstHalf = 0xFFFFFFFFULL;
    const __m512i byteLimit = _mm512_set1_epi16(255);
    std::size_t p = 0;
    for (; p + 32 <= pixels; p += 32) {
        std::uint8_t* q = row + 3 * p;
        const __m512i first = _mm512_loadu_si512(q);
        const __m512i second = _mm512_maskz_loadu_epi8(firstHalf, q + 64);
        const __m512i sum = _mm512_add_epi16(
            _mm512_add_epi16(_mm512_maskz_permutex2var_epi8(evenBytes, first, channel0, second),
                             _mm512_maskz_permutex2var_epi8(evenBytes, first, channel1, second)),
            _mm512_maskz_permutex2var_epi8(evenBytes, first, channel2, second));
        __m512i low, high;
        if (effect == ToneEffect::Grey) {
            const __m512i grey = thirdOf(_mm512_add_epi16(sum, _mm512_set1_epi16(1)));
            low = _mm512_permutexvar_epi8(greyLow, grey);
            high = _mm512_permutexvar_epi8(greyHigh, grey);
        } else {
            const __m512i red = _mm512_min_epu16(thirdOf(_mm512_add_epi16(sum, _mm512_set1_epi16(108))), byteLimit);
            const __m512i green = _mm512_min_epu16(thirdOf(_mm512_add_epi16(sum, _mm512_set1_epi16(6))), byteLimit);
            const __m512i blue = thirdOf(_mm512_subs_epu16(sum, _mm512_set1_epi16(114)));
            low = _mm512_mask_permutexvar_epi8(_mm512_permutex2var_epi8(red, redGreenLow, green), shuffles.blueBytes[0],
                                               blueLow, blue);
            high = _mm512_mask_permutexvar_epi8(_mm512_permutex2var_epi8(red, redGreenHigh, green),
                                                shuffles.blueBytes[1], blueHigh, blue);
        }
        _mm512_storeu_si512(q, low);
        _mm512_mask_storeu_epi8(q + 64, firstHalf, high);
    }
    toneRowTable(effect, row + 3 * p, pixels - p);
}

}  // namespace

bool runsTonePath(TonePath path) {
    if (path == TonePath::Table) return true;
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi");
}

TonePath fastestTonePath() {
    static const TonePath fastest = runsTonePath(TonePath::Avx512) ? TonePath::Avx512 : TonePath::Table;
    return fastest;
}

void toneRowOn(TonePath path, ToneEffect effect, std::uint8_t* row, std::size_t pixels) {
    if (path == TonePath::Avx512)
        toneRowAvx512(effect, row, pixels);
    else
        toneRowTable(effect, row, pixels);
}

void toneRow(ToneEffect effect, std::uint8_t* row, std::size_t pixels) {
    toneRowOn(fastestTonePath(), effect, row, pixels);
}

}  // namespace orvantix::enhance
