#pragma once

#include "convert/image_view.h"
#include "write/destination.h"

namespace orvantix::imagelib {

/// Writes one grey byte per pixel as a WBMP of type 0 (bilevel, no extension headers): grey
/// above `blackUpTo` is white (a set bit), the rest black; eight pixels a byte, the first in
/// the high bit, rows top to bottom, each padded with zero bits to a whole byte. One row in
/// memory at a time. Returns false with the reason recorded.
bool writeWbmp(IflDest& dest, const ImageView& grey, int blackUpTo);

}  // namespace orvantix::imagelib
