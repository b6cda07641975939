#pragma once

#include "convert/image_view.h"

#include <cstddef>
#include <cstdint>

namespace orvantix::imagelib {

/// Size of a BITMAPINFOHEADER, the header of every DIB the library makes.
constexpr std::size_t kDibHeaderBytes = 40;

/// Bytes of one row of a 24-bit DIB: width x 3 rounded up to a multiple of 4.
std::size_t dibRowBytes(int32_t width);

/// Fills `out` (kDibHeaderBytes) with the header of a 24-bit, uncompressed (BI_RGB), bottom-up
/// DIB of width x height pixels, no palette and no stated resolution.
void fillDibHeader(uint8_t* out, int32_t width, int32_t height);

/// Fills `out` (dibRowBytes(width)) with the DIB row `dibRow` of the picture: DIB rows run
/// bottom to top, so that is picture row height - 1 - dibRow, as blue, green, red, padded with
/// zeros.
void fillDibRow(const ImageView& rgb, int32_t dibRow, uint8_t* out);

/// A packed DIB (header, then every row) in one malloc() block the caller frees; nullptr with
/// IFL_ERROR_MEMORY or IFL_ERROR_TOO_LARGE recorded when it cannot be made.
uint8_t* makePackedDib(const ImageView& rgb, std::size_t* size);

}  // namespace orvantix::imagelib
