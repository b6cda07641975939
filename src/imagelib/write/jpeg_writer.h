#pragma once

#include "convert/image_view.h"
#include "write/destination.h"

namespace orvantix::imagelib {

/// Writes RGB pixels as a baseline JFIF JPEG with libjpeg-turbo's defaults at `quality`
/// (1..100; the same tables, 4:2:0 sampling and integer DCT as `cjpeg -quality N`). Rows are
/// compressed straight from the caller's buffer. Returns false with the reason recorded.
bool writeJpeg(IflDest& dest, const ImageView& rgb, int quality);

}  // namespace orvantix::imagelib
