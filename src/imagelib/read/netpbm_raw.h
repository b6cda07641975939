#pragma once

#include "read/file_source.h"
#include "read/rgb_image.h"

#include <cstdint>
#include <span>

namespace orvantix::imagelib {

enum class RawNetpbm {
    decoded,       ///< `image` holds the picture
    failed,        ///< the reason is recorded (core/error.h); `image` is empty
    otherVariant,  ///< not a raw 8-bit file with a plain header: nothing done, nothing recorded
};

/// Reads the common case of PBM, PGM and PPM itself: raw P4, or raw P5 / P6 with maxval 255,
/// whose header holds only the numbers, whitespace and '#' comments to the end of a line, and
/// one whitespace byte before the pixels. The samples are copied straight from `content` into
/// `image` (bilevel 1 is black, grey goes to all three channels). The size passes
/// checkDimensions() and the whole raster must be present before anything is allocated; a
/// short raster fails as IFL_ERROR_CORRUPT. Every other file (plain variants, other maxvals,
/// anything unusual in the header) is left to the full reader. `kind` names the format in
/// error messages.
RawNetpbm readRawNetpbm(std::span<const uint8_t> content, const char* kind, RgbImage& image);

/// The same decisions for the file after the source's position, without its whole content in
/// memory: the header comes from the source's head and the raster straight from the file
/// into the picture (a raw PPM's raster is the picture's bytes). A header that does not end
/// within the head is left to the in-memory reader (otherVariant); a file that became
/// shorter since it was opened fails as IFL_ERROR_READ.
RawNetpbm readRawNetpbm(IflSource& source, const char* kind, RgbImage& image);

}  // namespace orvantix::imagelib
