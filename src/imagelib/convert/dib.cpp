/*
 * Makes 24-bit bottom-up DIBs from RGB pictures. dibRowBytes fixes the padded row length,
 * fillDibHeader writes the 40-byte header and fillDibRow converts one row. makePackedDib runs all
 * three into one malloc() block that the caller frees.
 */
#include "convert/dib.h"

#include "convert/little_endian.h"
#include "core/error.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace orvantix::imagelib {

std::size_t dibRowBytes(int32_t width) {
    // Width 5 needs 15 bytes; (15 + 3) / 4 * 4 gives 16, so each row has one pad byte.
    return (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
}

void fillDibHeader(uint8_t* out, int32_t width, int32_t height) {
    // Zeroing first leaves compression at offset 16, and the resolution and palette counts, at 0
    // without writing them.
    std::memset(out, 0, kDibHeaderBytes);
    putUint32(out, kDibHeaderBytes);
    putUint32(out + 4, static_cast<uint32_t>(width));
    putUint32(out + 8, static_cast<uint32_t>(height));  // positive: rows bottom to top
    putUint16(out + 12, 1);                             // planes
    putUint16(out + 14, 24);                            // bits per pixel
    // compression BI_RGB (0), resolution and palette fields stay 0
    putUint32(out + 20, static_cast<uint32_t>(dibRowBytes(width) * static_cast<std::size_t>(height)));
}

void fillDibRow(const ImageView& rgb, int32_t dibRow, uint8_t* out) {
    const uint8_t* source = rgb.row(rgb.height - 1 - dibRow);
    for (int32_t x = 0; x < rgb.width; ++x) {
        // The source is red, green, blue and a DIB stores blue, green, red, so bytes 0 and 2 trade
        // places.
        out[3 * x] = source[3 * x + 2];
        out[3 * x + 1] = source[3 * x + 1];
        out[3 * x + 2] = source[3 * x];
    }
    const std::size_t used = static_cast<std::size_t>(rgb.width) * 3;
    // Pad bytes are written as zeros rather than left as whatever the buffer held.
    std::memset(out + used, 0, dibRowBytes(rgb.width) - used);
}

uint8_t* makePackedDib(const ImageView& rgb, std::size_t* size) {
    const std::size_t rowBytes = dibRowBytes(rgb.width);
    // The check below keeps header plus bits within 32 bits, which also keeps biSizeImage in
    // range.
    const std::size_t bitsBytes = rowBytes * static_cast<std::size_t>(rgb.height);
    // biSizeImage is a 32-bit field.
    if (bitsBytes > std::numeric_limits<uint32_t>::max() - kDibHeaderBytes) {
        fail(IFL_ERROR_TOO_LARGE, "the picture is too large for a bitmap");
        return nullptr;
    }
    auto* dib = static_cast<uint8_t*>(std::malloc(kDibHeaderBytes + bitsBytes));
    if (dib == nullptr) {
        fail(IFL_ERROR_MEMORY, "not enough memory for a bitmap of " +
                                   std::to_string(kDibHeaderBytes + bitsBytes) + " bytes");
        return nullptr;
    }
    fillDibHeader(dib, rgb.width, rgb.height);
    for (int32_t row = 0; row < rgb.height; ++row)
        fillDibRow(rgb, row, dib + kDibHeaderBytes + rowBytes * static_cast<std::size_t>(row));
    if (size != nullptr)
        *size = kDibHeaderBytes + bitsBytes;
    return dib;
}

}  // namespace orvantix::imagelib
