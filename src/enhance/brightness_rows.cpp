#include "enhance/brightness_rows.h"

#include "enhance/histogram.h"
#include "enhance/vector_intrinsics.h"

namespace orvantix::enhance {
namespace {

void brightnessByTable(const std::uint8_t* pixels, std::size_t count, std::uint8_t* brightness) {
    for (std::size_t i = 0; i < count; ++i, pixels += 3)
        brightness[i] = brightnessOfSum(pixels[0] + pixels[1] + pixels[2]);
}

// Byte 2i of lane c <- channel c of pixel i, for 32 pixels (96 bytes: indices of 64 or more pick
// from the second register).
struct ChannelShuffles {
    std::uint8_t channel[3][64]{};
    ChannelShuffles() {
        for (int i = 0; i < 32; ++i)
            for (int c = 0; c < 3; ++c) channel[c][2 * i] = static_cast<std::uint8_t>(3 * i + c);
    }
};

#define ORVANTIX_AVX512_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))

// nearest(s / 3.0) = floor((s + 1) / 3): s / 3 lies 0, 1/3 or 2/3 above an integer, so it never
// sits on a half. floor(x / 3) for x up to 766 is (x x 21846) >> 16 (the error x / 98304 stays
// below the gap of at least 1/3 to the next integer).
ORVANTIX_AVX512_VBMI void brightnessAvx512(const std::uint8_t* pixels, std::size_t count, std::uint8_t* brightness) {
    static const ChannelShuffles shuffles;
    const __m512i channel0 = _mm512_loadu_si512(shuffles.channel[0]);
    const __m512i channel1 = _mm512_loadu_si512(shuffles.channel[1]);
    const __m512i channel2 = _mm512_loadu_si512(shuffles.channel[2]);
    const __mmask64 evenBytes = 0x5555555555555555ULL;
    const __mmask64 firstHalf = 0xFFFFFFFFULL;
    std::size_t p = 0;
    for (; p + 32 <= count; p += 32) {
        const std::uint8_t* q = pixels + 3 * p;
        const __m512i first = _mm512_loadu_si512(q);
        const __m512i second = _mm512_maskz_loadu_epi8(firstHalf, q + 64);
        const __m512i sum = _mm512_add_epi16(
            _mm512_add_epi16(_mm512_maskz_permutex2var_epi8(evenBytes, first, channel0, second),
                             _mm512_maskz_permutex2var_epi8(evenBytes, first, channel1, second)),
            _mm512_maskz_permutex2var_epi8(evenBytes, first, channel2, second));
        const __m512i level = _mm512_mulhi_epu16(_mm512_add_epi16(sum, _mm512_set1_epi16(1)), _mm512_set1_epi16(21846));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(brightness + p), _mm512_cvtepi16_epi8(level));
    }
    brightnessByTable(pixels + 3 * p, count - p, brightness + p);
}

}  // namespace

bool runsBrightnessPath(BrightnessPath path) {
    if (path == BrightnessPath::Table) return true;
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi");
}

BrightnessPath fastestBrightnessPath() {
    static const BrightnessPath fastest =
        runsBrightnessPath(BrightnessPath::Avx512) ? BrightnessPath::Avx512 : BrightnessPath::Table;
    return fastest;
}

void brightnessOfPixelsOn(BrightnessPath path, const std::uint8_t* pixels, std::size_t count,
                          std::uint8_t* brightness) {
    if (path == BrightnessPath::Avx512)
        brightnessAvx512(pixels, count, brightness);
    else
        brightnessByTable(pixels, count, brightness);
}

}  // namespace orvantix::enhance
