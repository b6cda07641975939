/*
 * Turns pixels into one grey byte each, turns grey bytes into 0 or 255 by a threshold, and flips
 * rows in place. Each function walks rows through the views' strides.
 */
#include "convert/grey.h"

#include <algorithm>

namespace orvantix::imagelib {

void toGrey(const ImageView& pixels, const MutableImageView& grey) {
    const int step = pixels.bytesPerPixel;
    for (int32_t y = 0; y < pixels.height; ++y) {
        const uint8_t* p = pixels.row(y);
        uint8_t* out = grey.row(y);
        // For 1- or 2-byte pixels the first byte is already grey, and x * step picks it.
        if (step < 3) {
            for (int32_t x = 0; x < pixels.width; ++x)
                out[x] = p[x * step];
            continue;
        }
        // Pure red gives (76245 + 500) / 1000 = 76 and white gives 255500 / 1000 = 255, so the
        // result always fits a byte.
        for (int32_t x = 0; x < pixels.width; ++x, p += step)
            out[x] = static_cast<uint8_t>((299 * p[0] + 587 * p[1] + 114 * p[2] + 500) / 1000);
    }
}

void threshold(const ImageView& grey, const MutableImageView& bits, int threshold) {
    for (int32_t y = 0; y < grey.height; ++y) {
        const uint8_t* p = grey.row(y);
        uint8_t* out = bits.row(y);
        for (int32_t x = 0; x < grey.width; ++x)
            out[x] = p[x] > threshold ? 255 : 0;
    }
}

void flipRows(uint8_t* pixels, std::ptrdiff_t rowBytes, int32_t height) {
    for (int32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels + top * rowBytes, pixels + (top + 1) * rowBytes,
                         pixels + bottom * rowBytes);
}

}  // namespace orvantix::imagelib
