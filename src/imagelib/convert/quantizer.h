#pragma once

#include "convert/image_view.h"

#include <cstdint>

namespace orvantix::imagelib {

/// How to reduce a picture to a palette.
struct QuantizeOptions {
    int maxColours = 256;  ///< 2..256
    bool dither = false;   ///< Floyd-Steinberg error diffusion
    int quality = 20;      ///< 1..100: more refinement passes for higher values
};

/// Reduces RGB pixels to at most maxColours colours. A picture with no more distinct colours
/// keeps them exactly. Otherwise Wu's box cut gives a first palette, weighted k-means on a
/// 64-level-per-channel histogram refines it, and every pixel takes the palette colour nearest
/// to it in RGB (squared distance, lowest index on a tie). `palette` receives 256 RGB triples,
/// unused entries black; `indices` one byte per pixel. Returns the colours used, or -1 with
/// IFL_ERROR_MEMORY recorded. Deterministic.
int quantizeRgb(const ImageView& rgb, const MutableImageView& indices, uint8_t* palette,
                const QuantizeOptions& options);

}  // namespace orvantix::imagelib
