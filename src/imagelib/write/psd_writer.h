#pragma once

#include "convert/image_view.h"
#include "write/destination.h"

namespace orvantix::imagelib {

/// The longest side a PSD (rather than a large-document PSB) may have.
constexpr int32_t kMaxPsdSide = 30000;

/// Writes RGB as an 8-bit RGB PSD through MagickCore. The sides are checked against the
/// format's limit and MagickCore's width and height limits before it is called, and a pixel
/// cache it cannot make fails cleanly: all with IFL_ERROR_TOO_LARGE (or IFL_ERROR_MEMORY) and
/// a message naming the limit. Returns false with the reason recorded.
bool writePsd(IflDest& dest, const ImageView& rgb);

}  // namespace orvantix::imagelib
