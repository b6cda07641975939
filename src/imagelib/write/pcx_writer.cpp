/*
 * Encodes an RGB picture as run-length PCX, one row at a time. writePcx checks the sides and
 * writes the 128-byte header. Then, for each row, it splits the pixels into three plane rows in a
 * reused buffer, encodes each plane row on its own into a reused output buffer, and writes that
 * buffer.
 */
#include "write/pcx_writer.h"

#include "convert/little_endian.h"
#include "core/error.h"

#include <string>
#include <vector>

namespace orvantix::imagelib {
namespace {

constexpr std::size_t kHeaderBytes = 128;
constexpr uint8_t kManufacturer = 0x0A;
constexpr uint8_t kVersion = 5;
constexpr uint8_t kRunLengthEncoded = 1;
constexpr uint8_t kBitsPerPlanePixel = 8;
constexpr uint8_t kPlanes = 3;
constexpr uint16_t kColourPalette = 1;
// A byte with both high bits set is a run count; a run holds at most 63 bytes.
constexpr uint8_t kRunMarker = 0xC0;
constexpr unsigned kLongestRun = 63;

// Fields go at their fixed offsets; the window's start (bytes 4 to 7) and every field not set here
// stay 0.
std::vector<uint8_t> header(int32_t width, int32_t height, std::size_t planeRowBytes) {
    std::vector<uint8_t> bytes(kHeaderBytes, 0);
    bytes[0] = kManufacturer;
    bytes[1] = kVersion;
    bytes[2] = kRunLengthEncoded;
    bytes[3] = kBitsPerPlanePixel;
    // The window: first column and row 0, then the last column and row.
    putUint16(&bytes[8], static_cast<uint32_t>(width - 1));
    putUint16(&bytes[10], static_cast<uint32_t>(height - 1));
    bytes[65] = kPlanes;
    putUint16(&bytes[66], static_cast<uint32_t>(planeRowBytes));
    putUint16(&bytes[68], kColourPalette);
    return bytes;
}

// The count sits in the marker's low six bits, so a run of four 0x10 bytes becomes C4 10, and a
// single 0xC5 becomes C1 C5.
void appendRun(std::vector<uint8_t>& out, uint8_t value, unsigned count) {
    // A single byte stands for itself unless it would read as a run count.
    if (count > 1 || value >= kRunMarker)
        out.push_back(static_cast<uint8_t>(kRunMarker | count));
    out.push_back(value);
}

// Runs are cut at kLongestRun, so 70 equal bytes become a run of 63 and then a run of 7. The final
// run is flushed after the loop.
void encodePlaneRow(const uint8_t* plane, std::size_t length, std::vector<uint8_t>& out) {
    uint8_t value = plane[0];
    unsigned count = 1;
    for (std::size_t i = 1; i < length; ++i) {
        if (plane[i] == value && count < kLongestRun) {
            ++count;
            continue;
        }
        appendRun(out, value, count);
        value = plane[i];
        count = 1;
    }
    appendRun(out, value, count);
}

}  // namespace

bool writePcx(IflDest& dest, const ImageView& rgb) {
    if (rgb.width > kMaxPcxWidth || rgb.height > kMaxPcxHeight)
        return fail(IFL_ERROR_TOO_LARGE,
                    "the picture is " + std::to_string(rgb.width) + " x " +
                        std::to_string(rgb.height) + " pixels; a PCX holds at most " +
                        std::to_string(kMaxPcxWidth) + " x " + std::to_string(kMaxPcxHeight) +
                        " pixels");
    const std::size_t width = static_cast<std::size_t>(rgb.width);
    // Rounded up to an even count: a width of 5 gives 6 bytes per plane row.
    const std::size_t planeRowBytes = (width + 1) / 2 * 2;
    const std::vector<uint8_t> head = header(rgb.width, rgb.height, planeRowBytes);
    if (!writeBytes(dest, head.data(), head.size()))
        return false;
    // Zero-filled, so an odd width's pad byte stays 0.
    std::vector<uint8_t> planes(planeRowBytes * kPlanes, 0);
    std::vector<uint8_t> encoded;
    // In the worst case each input byte takes two output bytes, so the buffer does not grow while
    // encoding.
    encoded.reserve(planes.size() * 2);
    for (int32_t y = 0; y < rgb.height; ++y) {
        const uint8_t* source = rgb.row(y);
        // Pixel x's red, green and blue bytes go to offset x of the red, green and blue plane
        // rows.
        for (std::size_t x = 0; x < width; ++x)
            for (std::size_t c = 0; c < kPlanes; ++c)
                planes[c * planeRowBytes + x] = source[3 * x + c];
        encoded.clear();
        for (std::size_t c = 0; c < kPlanes; ++c)
            encodePlaneRow(&planes[c * planeRowBytes], planeRowBytes, encoded);
        if (!writeBytes(dest, encoded.data(), encoded.size()))
            return false;
    }
    return true;
}

}  // namespace orvantix::imagelib
