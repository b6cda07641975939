/*
 * Reads the orientation tag from an Exif payload and turns a decoded picture upright to match it.
 * exifOrientation checks the "Exif\0\0" prefix, the TIFF byte-order mark and the value 42, then
 * walks the first directory for tag 0x0112 stored as a SHORT; anything unexpected gives 1.
 * applyOrientation mirrors and flips rows in place for 2 to 4, and builds a copy with width and
 * height swapped for 5 to 8.
 */
#include "read/orientation.h"

#include "convert/grey.h"
#include "read/byte_view.h"

#include <algorithm>
#include <cstring>

namespace orvantix::imagelib {

int exifOrientation(std::span<const uint8_t> payload) {
    constexpr uint16_t kOrientationTag = 0x0112;
    constexpr uint16_t kShortType = 3;
    if (payload.size() < 6 || std::memcmp(payload.data(), "Exif\0\0", 6) != 0) return 1;
    const ByteView tiff(payload.subspan(6));
    // Reading the mark little-endian is enough: "MM" reads 0x4D4D and "II" reads 0x4949 in either
    // byte order.
    const bool bigEndian = tiff.u16le(0) == 0x4D4D;
    if (!bigEndian && tiff.u16le(0) != 0x4949) return 1;
    if (tiff.u16(2, bigEndian) != 42) return 1;
    const uint32_t ifd = tiff.u32(4, bigEndian);
    const uint16_t entries = tiff.u16(ifd, bigEndian);
    for (uint32_t i = 0; i < entries; ++i) {
        // Entries are 12 bytes each, after the directory's 2-byte count: with the directory at 8,
        // entry 1 starts at 22.
        const std::size_t entry = static_cast<std::size_t>(ifd) + 2 + 12 * std::size_t{i};
        if (!tiff.has(entry, 12)) return 1;
        if (tiff.u16(entry, bigEndian) != kOrientationTag) continue;
        if (tiff.u16(entry + 2, bigEndian) != kShortType || tiff.u32(entry + 4, bigEndian) < 1)
            return 1;
        const uint16_t value = tiff.u16(entry + 8, bigEndian);
        return value >= 1 && value <= 8 ? value : 1;
    }
    return 1;
}

namespace {

// Orientations 2 to 4 keep the sides, so they turn in place without a second picture.
void mirrorRowsInPlace(RgbImage& image) {
    for (int32_t y = 0; y < image.height; ++y) {
        uint8_t* left = image.row(y);
        uint8_t* right = left + 3 * (static_cast<std::size_t>(image.width) - 1);
        for (; left < right; left += 3, right -= 3) std::swap_ranges(left, left + 3, right);
    }
}

}  // namespace

bool applyOrientation(RgbImage& image, int orientation) {
    if (orientation < 2 || orientation > 8) return true;
    if (orientation <= 4) {
        // Orientation 2 only mirrors and 4 only flips, while 3 does both, which turns the picture
        // half a turn.
        if (orientation != 4) mirrorRowsInPlace(image);
        if (orientation != 2)
            flipRows(image.pixels.get(), static_cast<std::ptrdiff_t>(image.rowBytes()), image.height);
        return true;
    }
    // Orientations 5 to 8 swap the sides, so they need a second picture.
    const int32_t width = image.width;
    const int32_t height = image.height;
    RgbImage turned;
    if (!allocateRgbImage(turned, height, width)) return false;
    for (int32_t y = 0; y < turned.height; ++y) {
        uint8_t* out = turned.row(y);
        for (int32_t x = 0; x < turned.width; ++x, out += 3) {
            // Where output pixel (x, y) sits in the stored picture.
            int32_t sourceX = 0;
            int32_t sourceY = 0;
            switch (orientation) {
            case 5: sourceX = y; sourceY = x; break;
            // For 6 with a stored 4 x 2 picture, output (0, 0) takes source (0, 1), the stored
            // bottom-left pixel.
            case 6: sourceX = y; sourceY = height - 1 - x; break;
            case 7: sourceX = width - 1 - y; sourceY = height - 1 - x; break;
            case 8: sourceX = width - 1 - y; sourceY = x; break;
            }
            std::memcpy(out, image.row(sourceY) + 3 * static_cast<std::size_t>(sourceX), 3);
        }
    }
    image = std::move(turned);
    return true;
}

}  // namespace orvantix::imagelib
