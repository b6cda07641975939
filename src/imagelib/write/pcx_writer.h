#pragma once

#include "convert/image_view.h"
#include "write/destination.h"

namespace orvantix::imagelib {

/// The largest PCX sides. The last column's and row's numbers and the plane row's length
/// (which must be even) are signed 16-bit fields, as the format's own definition declares
/// them and as netpbm reads them.
constexpr int32_t kMaxPcxWidth = 32766;
constexpr int32_t kMaxPcxHeight = 32768;

/// Writes RGB as a version 5 PCX of three 8-bit planes, run-length encoded: each row holds its
/// red, green and blue plane rows in turn, each an even number of bytes long (an odd width is
/// padded with one zero byte), runs never crossing from one plane row to the next. No palette.
/// Larger pictures than the limits above fail with IFL_ERROR_TOO_LARGE. One row in memory at
/// a time. Returns false with the reason recorded.
bool writePcx(IflDest& dest, const ImageView& rgb);

}  // namespace orvantix::imagelib
