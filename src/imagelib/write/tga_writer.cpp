/*
 * Writes RGB as an uncompressed TGA: an 18-byte header, then every row top to bottom through one
 * reused buffer that reorders each pixel's bytes.
 */
#include "write/tga_writer.h"

#include "convert/little_endian.h"
#include "core/error.h"

#include <string>
#include <vector>

namespace orvantix::imagelib {
namespace {

constexpr std::size_t kHeaderBytes = 18;
constexpr uint8_t kUncompressedTrueColour = 2;
constexpr uint8_t kBitsPerPixel = 24;
// Descriptor bit 5: the first row in the file is the top one. No alpha bits.
constexpr uint8_t kTopLeftOrigin = 0x20;

}  // namespace

bool writeTga(IflDest& dest, const ImageView& rgb) {
    if (rgb.width > kMaxTgaSide || rgb.height > kMaxTgaSide)
        return fail(IFL_ERROR_TOO_LARGE, "the picture is " + std::to_string(rgb.width) + " x " +
                                             std::to_string(rgb.height) + " pixels; a TGA holds at most " +
                                             std::to_string(kMaxTgaSide) + " pixels a side");
    // Zero-filled, so the image ID length and colour-map fields stay 0. Bytes 12 and 14 receive
    // the little-endian width and height.
    uint8_t header[kHeaderBytes] = {};
    header[2] = kUncompressedTrueColour;
    putUint16(header + 12, static_cast<uint32_t>(rgb.width));
    putUint16(header + 14, static_cast<uint32_t>(rgb.height));
    header[16] = kBitsPerPixel;
    header[17] = kTopLeftOrigin;
    if (!writeBytes(dest, header, sizeof header))
        return false;
    std::vector<uint8_t> row(static_cast<std::size_t>(rgb.width) * 3);
    for (int32_t y = 0; y < rgb.height; ++y) {
        const uint8_t* source = rgb.row(y);
        // Swaps red and blue: a pixel 10, 20, 30 is written as 30, 20, 10.
        for (std::size_t i = 0; i < row.size(); i += 3) {
            row[i] = source[i + 2];
            row[i + 1] = source[i + 1];
            row[i + 2] = source[i];
        }
        if (!writeBytes(dest, row.data(), row.size()))
            return false;
    }
    return true;
}

}  // namespace orvantix::imagelib
