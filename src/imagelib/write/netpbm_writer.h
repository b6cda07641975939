#pragma once

#include "convert/image_view.h"
#include "write/destination.h"

namespace orvantix::imagelib {

/// The raw netpbm variants the writer produces.
enum class NetpbmType { Ppm, Pgm, Pbm };

/// Writes `pixels` as a raw netpbm file with maximum value 255: Ppm takes RGB (P6), Pgm one
/// grey byte per pixel (P5), Pbm one byte per pixel where 0 is black and anything else white
/// (P4, eight pixels a byte, first pixel in the high bit, set bits black, rows padded to a
/// byte). The rows go straight from `pixels` to the file. Returns false with the reason
/// recorded, and `dest` spoiled, when a write fails.
bool writeNetpbm(IflDest& dest, const ImageView& pixels, NetpbmType type);

}  // namespace orvantix::imagelib
