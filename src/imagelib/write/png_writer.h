#pragma once

#include "convert/image_view.h"
#include "write/destination.h"

namespace orvantix::imagelib {

/// Writes 8-bit RGB as PNG with libpng's default compression. `bottomUp` rows arrive bottom to
/// top: its row 0 is the last row of the picture (the order a device-independent bitmap
/// keeps); a negative rowBytes lets it view top-to-bottom rows from their last one without a
/// copy. `interlaced` selects Adam7. Returns false with the reason recorded.
bool writePng(IflDest& dest, const ImageView& rgbBottomUp, bool interlaced);

}  // namespace orvantix::imagelib
