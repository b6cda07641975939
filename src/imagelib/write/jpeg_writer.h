#pragma once

#include "convert/image_view.h"
#include "write/destination.h"

namespace orvantix::imagelib {

/// Writes RGB pixels as a JFIF JPEG with libjpeg-turbo's defaults at `quality` (1..100): the
/// same file as `cjpeg -quality N` (4:2:0 sampling, integer DCT, Huffman tables of the
/// standard, and below quality 25 16-bit quantisation tables rather than clipped ones). Rows are
/// compressed straight from the caller's buffer. Returns false with the reason recorded.
bool writeJpeg(IflDest& dest, const ImageView& rgb, int quality);

}  // namespace orvantix::imagelib
