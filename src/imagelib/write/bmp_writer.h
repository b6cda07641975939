#pragma once

#include "convert/image_view.h"
#include "write/destination.h"

namespace orvantix::imagelib {

/// Writes RGB as a 24-bit BMP: the 14-byte file header, a 40-byte BITMAPINFOHEADER (BI_RGB, no
/// palette, no stated resolution), then the rows bottom to top as blue, green, red, each padded
/// to 4 bytes. One row in memory at a time. Returns false with the reason recorded.
bool writeBmp(IflDest& dest, const ImageView& rgb);

/// Writes the rows of a 24-bit DIB of `rgb` (bottom to top, blue, green, red, padded to 4
/// bytes), as a BMP file and the metafiles' bitmap records hold them, one row in memory at a
/// time. Returns false with the reason recorded.
bool writeDibRows(IflDest& dest, const ImageView& rgb);

}  // namespace orvantix::imagelib
