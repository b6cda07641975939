/*
 * Vector forms of the byte maps. The 256-entry map is loaded once into four 64-byte registers, and
 * each step looks up 64 bytes with two two-register permutes and a blend on the top bit. Tails
 * shorter than 64 bytes and the other channels' bytes are excluded by masked loads and stores, so
 * the bytes outside the mask are left as they were in memory.
 */
#include "enhance/balance/byte_map_vector.h"
#include "enhance/common/vector_intrinsics.h"

namespace orvantix::enhance {
namespace {

// Quarter i holds map entries 64 i to 64 i + 63.
struct MapRegisters {
    __m512i quarter[4];
};

[[ORVANTIX_TARGET_AVX512_VBMI, gnu::always_inline]] inline MapRegisters loadMap(const ByteMap& map) {
    MapRegisters registers;
    for (int i = 0; i < 4; ++i) registers.quarter[i] = _mm512_loadu_si512(map.data() + 64 * i);
    return registers;
}

// 64 look-ups: the low seven bits pick within a half of the map, the top bit picks the half.
[[ORVANTIX_TARGET_AVX512_VBMI, gnu::always_inline]] inline __m512i lookUp(const MapRegisters& map, __m512i bytes) {
    // permutex2var reads only the low seven bits of each index, with bit 6 choosing the second
    // register, so low holds map[b mod 128] and high holds map[128 + b mod 128].
    const __m512i low = _mm512_permutex2var_epi8(map.quarter[0], bytes, map.quarter[1]);
    const __m512i high = _mm512_permutex2var_epi8(map.quarter[2], bytes, map.quarter[3]);
    // For byte 200 (top bit set, low seven bits 72), low holds map[72] and high holds map[200],
    // and the blend keeps map[200].
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(bytes), low, high);
}

}  // namespace

[[ORVANTIX_TARGET_AVX512_VBMI]] void mapBytesAvx512(const std::uint8_t* in, std::uint8_t* out, std::size_t count,
                                                    const ByteMap& map) {
    const MapRegisters registers = loadMap(map);
    std::size_t i = 0;
    for (; i + 64 <= count; i += 64) _mm512_storeu_si512(out + i, lookUp(registers, _mm512_loadu_si512(in + i)));
    if (i < count) {
        // Here count - i is 1..63, so the shift stays in range: 5 bytes left give mask 0b11111.
        const __mmask64 rest = (std::uint64_t{1} << (count - i)) - 1;
        // Lanes outside the mask load as zero and are looked up, but they are never stored.
        _mm512_mask_storeu_epi8(out + i, rest, lookUp(registers, _mm512_maskz_loadu_epi8(rest, in + i)));
    }
}

// Byte k of a row belongs to channel k mod 3; 64-byte blocks start at channel 0, 1, 2 in turn.
[[ORVANTIX_TARGET_AVX512_VBMI]] void mapChannelAvx512(std::uint8_t* row, std::size_t pixels, std::size_t channel,
                                                      const ByteMap& map) {
    const MapRegisters registers = loadMap(map);
    // ofChannel[s] marks the lanes of `channel` in a block whose first byte lies at a row offset
    // congruent to s mod 3. For channel 0 and s = 1, these are lanes 2, 5, 8 and so on.
    __mmask64 ofChannel[3] = {0, 0, 0};
    for (std::size_t start = 0; start < 3; ++start)
        for (std::size_t k = 0; k < 64; ++k)
            if ((start * 64 + k) % 3 == channel) ofChannel[start] |= std::uint64_t{1} << k;
    const std::size_t count = 3 * pixels;
    std::size_t i = 0;
    // Since 64 mod 3 = 1, the block starting at i = 64 n begins at channel n mod 3, which is why
    // block cycles 0, 1, 2.
    for (std::size_t block = 0; i < count; i += 64, block = (block + 1) % 3) {
        // A whole block takes every lane. The last one takes only its count - i bytes.
        const __mmask64 inRow = count - i >= 64 ? ~__mmask64{0} : (std::uint64_t{1} << (count - i)) - 1;
        const __mmask64 mapped = ofChannel[block] & inRow;
        // Only the channel's lanes inside the row are read and written back.
        const __m512i bytes = _mm512_maskz_loadu_epi8(mapped, row + i);
        _mm512_mask_storeu_epi8(row + i, mapped, lookUp(registers, bytes));
    }
}

}  // namespace orvantix::enhance
