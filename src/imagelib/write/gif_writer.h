#pragma once

#include "convert/image_view.h"
#include "write/destination.h"

#include <cstdint>

namespace orvantix::imagelib {

/// How a GIF is laid out: `bitsPerPixel` 1..8 gives a palette of 1 << bitsPerPixel RGB
/// triples; `transparentIndex` is -1 for none (a GIF89a graphic control block otherwise).
struct GifLayout {
    int bitsPerPixel = 8;
    const uint8_t* palette = nullptr;
    bool interlaced = false;
    int transparentIndex = -1;
};

/// Writes one-byte palette indices as a GIF with giflib. Indices above the palette are cut to
/// its bit depth. Returns false with the reason recorded.
bool writeGif(IflDest& dest, const ImageView& indices, const GifLayout& layout);

}  // namespace orvantix::imagelib
