#pragma once

#include "read/rgb_image.h"

#include <cstdint>
#include <span>

namespace orvantix::imagelib {

/// The orientation tag (1..8) of an Exif APP1 payload, which starts with "Exif\0\0" followed
/// by a TIFF structure; 1 (upright) when the payload is not Exif, is damaged or has no valid
/// tag. Never reads outside `payload`.
int exifOrientation(std::span<const uint8_t> payload);

/// Turns a picture stored with Exif orientation `orientation` (2..8; other values leave it as
/// it is) upright: 2 to 4 in place, 5 to 8 (which swap width and height) through a turned
/// copy. Returns false with IFL_ERROR_MEMORY recorded when that copy cannot be allocated.
bool applyOrientation(RgbImage& image, int orientation);

}  // namespace orvantix::imagelib
