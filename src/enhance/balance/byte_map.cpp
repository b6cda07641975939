/*
 * Dispatches the byte maps between the AVX-512 VBMI forms and plain loops. The On variants run the
 * path they are given and treat every path other than Avx512Vbmi as the loop, while the short
 * forms ask fastestPathOf(kByteMapPaths) on each call.
 */
#include "enhance/balance/byte_map.h"

#include "enhance/balance/byte_map_vector.h"

namespace orvantix::enhance {

void mapBytesOn(VectorPath path, const std::uint8_t* in, std::uint8_t* out, std::size_t count, const ByteMap& map) {
    if (path == VectorPath::Avx512Vbmi) {
        mapBytesAvx512(in, out, count, map);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) out[i] = map[in[i]];
}

void mapBytes(const std::uint8_t* in, std::uint8_t* out, std::size_t count, const ByteMap& map) {
    mapBytesOn(fastestPathOf(kByteMapPaths), in, out, count, map);
}

void mapChannelOn(VectorPath path, std::uint8_t* row, std::size_t pixels, std::size_t channel, const ByteMap& map) {
    if (path == VectorPath::Avx512Vbmi) {
        mapChannelAvx512(row, pixels, channel, map);
        return;
    }
    // Visits bytes channel, channel + 3, channel + 6 and so on below 3 x pixels, so channel 1 of a
    // row maps bytes 1, 4, 7 and so on.
    for (std::size_t i = channel; i < 3 * pixels; i += 3) row[i] = map[row[i]];
}

void mapChannel(std::uint8_t* row, std::size_t pixels, std::size_t channel, const ByteMap& map) {
    mapChannelOn(fastestPathOf(kByteMapPaths), row, pixels, channel, map);
}

}  // namespace orvantix::enhance
