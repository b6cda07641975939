/*
 * Writes a BMP file. The 54-byte header is built on the stack: the file header's signature, length
 * and pixel offset, then the DIB header from fillDibHeader. writeDibRows then streams the pixels,
 * filling one padded row buffer per row with fillDibRow and appending it through writeBytes.
 */
#include "write/bmp_writer.h"

#include "convert/dib.h"
#include "convert/little_endian.h"
#include "core/error.h"

#include <limits>
#include <string>
#include <vector>

namespace orvantix::imagelib {
namespace {

constexpr std::size_t kFileHeaderBytes = 14;

}  // namespace

bool writeBmp(IflDest& dest, const ImageView& rgb) {
    // Computed in 64 bits so that a large width times height cannot overflow before the 32-bit
    // check.
    const uint64_t pixelBytes =
        static_cast<uint64_t>(dibRowBytes(rgb.width)) * static_cast<uint64_t>(rgb.height);
    const uint64_t fileBytes = kFileHeaderBytes + kDibHeaderBytes + pixelBytes;
    // The file header states the file's length in 32 bits.
    if (fileBytes > std::numeric_limits<uint32_t>::max())
        return fail(IFL_ERROR_TOO_LARGE, "the picture is " + std::to_string(rgb.width) + " x " +
                                             std::to_string(rgb.height) +
                                             " pixels; a BMP holds at most 4 GB of pixels");
    // The rest of the header starts zeroed, which leaves the reserved bytes at offsets 6 to 9
    // zero.
    uint8_t header[kFileHeaderBytes + kDibHeaderBytes] = {'B', 'M'};
    putUint32(header + 2, static_cast<uint32_t>(fileBytes));
    putUint32(header + 10, kFileHeaderBytes + kDibHeaderBytes);  // where the pixels start
    fillDibHeader(header + kFileHeaderBytes, rgb.width, rgb.height);
    return writeBytes(dest, header, sizeof header) && writeDibRows(dest, rgb);
}

bool writeDibRows(IflDest& dest, const ImageView& rgb) {
    std::vector<uint8_t> row(dibRowBytes(rgb.width));
    // The same buffer serves every row; a failed write stops at once, with the reason recorded by
    // writeBytes.
    for (int32_t dibRow = 0; dibRow < rgb.height; ++dibRow) {
        fillDibRow(rgb, dibRow, row.data());
        if (!writeBytes(dest, row.data(), row.size()))
            return false;
    }
    return true;
}

}  // namespace orvantix::imagelib
