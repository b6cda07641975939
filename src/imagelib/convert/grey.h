#pragma once

#include "convert/image_view.h"

namespace orvantix::imagelib {

/// Rec. 601 luma of each pixel, (299 R + 587 G + 114 B) / 1000 rounded half up, into one byte
/// per pixel. Pixels of 1 byte are copied; of 2 (grey and alpha) the grey is kept; of 3 or 4
/// the first three bytes are red, green, blue.
void toGrey(const ImageView& pixels, const MutableImageView& grey);

/// 255 where grey > threshold, 0 elsewhere, one byte per pixel.
void threshold(const ImageView& grey, const MutableImageView& bits, int threshold);

/// Swaps row i with row height - 1 - i in place.
void flipRows(uint8_t* pixels, std::ptrdiff_t rowBytes, int32_t height);

}  // namespace orvantix::imagelib
