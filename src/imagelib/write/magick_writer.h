#pragma once

#include "convert/image_view.h"
#include "write/destination.h"

namespace orvantix::imagelib {

/// The long-tail types MagickCore writes for us.
enum class MagickType { Bmp, Pcx, Psd, Tga, Wbmp };

/// Writes `pixels` through MagickCore in `type`. Bmp, Pcx, Psd and Tga take RGB (24-bit true
/// colour out, never a palette); Wbmp takes one byte per pixel, 0 for black and 255 for white
/// (WBMP type 0). Returns false with the reason recorded.
bool writeWithMagick(IflDest& dest, const ImageView& pixels, MagickType type);

}  // namespace orvantix::imagelib
