#pragma once

#include "read/rgb_image.h"

#include <cstdint>

namespace orvantix::imagelib {

/// A rectangle in pixels; a negative width or height mirrors the picture along that axis.
struct PixelRect {
    int64_t x = 0;
    int64_t y = 0;
    int64_t width = 0;
    int64_t height = 0;
};

/// Draws the `from` part of `source` (rows counted from the top) into the `to` part of
/// `canvas`, scaled by nearest neighbour, as a metafile bitmap record does. Parts of either
/// rectangle outside its picture are clipped; nothing outside the two buffers is touched.
void stretchBlit(const RgbImage& source, PixelRect from, RgbImage& canvas, PixelRect to);

}  // namespace orvantix::imagelib
