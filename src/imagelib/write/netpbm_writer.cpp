// Raw PBM, PGM and PPM without a library: the raster is the caller's rows as they stand, so
// the file is a header and one copy through stdio, never an encoded image in memory first.
#include "write/netpbm_writer.h"

#include <cstdio>
#include <string>
#include <vector>

namespace orvantix::imagelib {
namespace {

// For a 640 × 480 Ppm this gives "P6\n640 480\n255\n". Pbm has no maximum-value line, so P4 ends
// after the sizes.
std::string header(NetpbmType type, int32_t width, int32_t height) {
    const char* magic = type == NetpbmType::Ppm ? "P6" : type == NetpbmType::Pgm ? "P5" : "P4";
    std::string text = std::string(magic) + "\n" + std::to_string(width) + " " +
                       std::to_string(height) + "\n";
    if (type != NetpbmType::Pbm)
        text += "255\n";
    return text;
}

// When rows lie end to end, with rowBytes equal to width × bytesPerPixel, the whole raster goes in
// one write. Padded or reversed rows go one at a time.
bool writeSamples(IflDest& dest, const ImageView& pixels) {
    const std::size_t rowSize = static_cast<std::size_t>(pixels.width) *
                                static_cast<std::size_t>(pixels.bytesPerPixel);
    if (pixels.rowBytes == static_cast<std::ptrdiff_t>(rowSize))
        return writeBytes(dest, pixels.pixels, rowSize * static_cast<std::size_t>(pixels.height));
    for (int32_t y = 0; y < pixels.height; ++y)
        if (!writeBytes(dest, pixels.row(y), rowSize))
            return false;
    return true;
}

// A pixel of 0 sets its bit (black), and the first pixel takes the high bit. A width of 10 gives
// one full byte, then a byte holding pixels 8 and 9 in its top two bits and six 0 (white) padding
// bits.
void packRow(const uint8_t* in, int32_t width, uint8_t* out) {
    int32_t x = 0;
    for (; x + 8 <= width; x += 8, ++out) {
        unsigned byte = 0;
        for (int bit = 0; bit < 8; ++bit)
            byte = (byte << 1) | (in[x + bit] == 0 ? 1u : 0u);
        *out = static_cast<uint8_t>(byte);
    }
    if (x < width) {
        unsigned byte = 0;
        for (int bit = 0; bit < 8; ++bit)
            byte = (byte << 1) | (x + bit < width && in[x + bit] == 0 ? 1u : 0u);
        *out = static_cast<uint8_t>(byte);
    }
}

// One packed buffer of (width + 7) / 8 bytes, 2 for a width of 10, is reused for every row.
bool writeBits(IflDest& dest, const ImageView& pixels) {
    std::vector<uint8_t> packed((static_cast<std::size_t>(pixels.width) + 7) / 8);
    for (int32_t y = 0; y < pixels.height; ++y) {
        packRow(pixels.row(y), pixels.width, packed.data());
        if (!writeBytes(dest, packed.data(), packed.size()))
            return false;
    }
    return true;
}

}  // namespace

// The header goes first and the raster follows straight after it; a failed header write stops
// before any pixels.
bool writeNetpbm(IflDest& dest, const ImageView& pixels, NetpbmType type) {
    const std::string text = header(type, pixels.width, pixels.height);
    if (!writeBytes(dest, text.data(), text.size()))
        return false;
    return type == NetpbmType::Pbm ? writeBits(dest, pixels) : writeSamples(dest, pixels);
}

}  // namespace orvantix::imagelib
