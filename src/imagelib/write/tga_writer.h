#pragma once

#include "convert/image_view.h"
#include "write/destination.h"

namespace orvantix::imagelib {

/// The longest side a TGA can state (a 16-bit field).
constexpr int32_t kMaxTgaSide = 65535;

/// Writes RGB as an uncompressed true-colour TGA (image type 2, 24 bits, no image ID, no
/// colour map, no footer) whose descriptor puts the first row at the top: rows top to bottom
/// as blue, green, red. Pictures wider or higher than kMaxTgaSide fail with
/// IFL_ERROR_TOO_LARGE. Returns false with the reason recorded.
bool writeTga(IflDest& dest, const ImageView& rgb);

}  // namespace orvantix::imagelib
