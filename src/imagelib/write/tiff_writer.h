#pragma once

#include "convert/image_view.h"
#include "write/destination.h"

namespace orvantix::imagelib {

/// Writes 8-bit RGB as a single-image TIFF with libtiff. `compression` is a TIFF compression
/// tag value: 1 stores the strips uncompressed; others (5 LZW, 8 Deflate, 32773 PackBits)
/// are accepted when libtiff was built with that codec. Returns false with the reason recorded.
bool writeTiff(IflDest& dest, const ImageView& rgb, int compression);

/// True when libtiff can write `compression`.
bool isTiffCompressionWritable(int compression);

}  // namespace orvantix::imagelib
