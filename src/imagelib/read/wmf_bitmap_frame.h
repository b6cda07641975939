#pragma once

#include "read/rgb_image.h"

#include <cstdint>
#include <span>

namespace orvantix::imagelib {

enum class WmfBitmapFrame {
    decoded,          ///< one bitmap record filled the frame; `image` holds its pixels
    failed,           ///< the metafile is broken or too costly to render; the reason is recorded
    renderElsewhere,  ///< a sound metafile, but a drawing that needs a renderer
};

/// Checks every record of a WMF and, when the metafile is a single bitmap record
/// (META_STRETCHDIB, META_DIBSTRETCHBLT, META_DIBBITBLT or META_SETDIBTODEV) covering its
/// frame with nothing else drawn, decodes that bitmap pixel for pixel; any other drawing is
/// weighed (WmfDrawingWork) before it may be rendered. Never reads outside `content`.
WmfBitmapFrame decodeWmfBitmapFrame(std::span<const uint8_t> content, RgbImage& image);

}  // namespace orvantix::imagelib
