/*
 * Streams a grey image as a bilevel WBMP: a header of two zero bytes plus the width and height as
 * multi-byte integers, then each row packed into one reused buffer and written before the next;
 * any failed write returns false at once.
 */
#include "write/wbmp_writer.h"

#include <vector>

namespace orvantix::imagelib {
namespace {

// WBMP's multi-byte integer: seven bits a byte, most significant first, the high bit set on
// every byte but the last.
void appendMultiByte(std::vector<uint8_t>& out, uint32_t value) {
    // Five groups of seven bits hold any 32-bit value; 300 splits into 44 then 2 and goes out as
    // 0x82 0x2C.
    uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1)
        out.push_back(static_cast<uint8_t>(groups[--count] | 0x80));
    out.push_back(groups[0]);
}

void packRow(const uint8_t* grey, int32_t width, int blackUpTo, uint8_t* out) {
    for (int32_t x = 0; x < width; x += 8, ++out) {
        unsigned byte = 0;
        // Bits past the width stay 0, so a 10-pixel row's second byte holds two pixels, then six
        // zero bits.
        for (int bit = 0; bit < 8; ++bit)
            byte = (byte << 1) | (x + bit < width && grey[x + bit] > blackUpTo ? 1u : 0u);
        *out = static_cast<uint8_t>(byte);
    }
}

}  // namespace

bool writeWbmp(IflDest& dest, const ImageView& grey, int blackUpTo) {
    std::vector<uint8_t> header = {0, 0};  // type 0, no extension headers
    appendMultiByte(header, static_cast<uint32_t>(grey.width));
    appendMultiByte(header, static_cast<uint32_t>(grey.height));
    if (!writeBytes(dest, header.data(), header.size()))
        return false;
    std::vector<uint8_t> row((static_cast<std::size_t>(grey.width) + 7) / 8);
    for (int32_t y = 0; y < grey.height; ++y) {
        packRow(grey.row(y), grey.width, blackUpTo, row.data());
        if (!writeBytes(dest, row.data(), row.size()))
            return false;
    }
    return true;
}

}  // namespace orvantix::imagelib
