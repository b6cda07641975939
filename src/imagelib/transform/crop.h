#pragma once

#include "convert/image_view.h"

#include <orvantix/ifl.h>

namespace orvantix::imagelib {

/// True when `rect` (zero-based, right and bottom exclusive) is non-empty and lies within a
/// width x height picture; otherwise records IFL_ERROR_ARGUMENT naming the rectangle.
bool checkCropRect(const IflRect& rect, int32_t width, int32_t height);

/// Copies the rows and columns of `rect` (already checked) from source to destination.
void crop(const ImageView& source, const MutableImageView& destination, const IflRect& rect);

}  // namespace orvantix::imagelib
