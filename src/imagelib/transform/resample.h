#pragma once

#include "convert/image_view.h"

namespace orvantix::imagelib {

/// The two resampling filters.
enum class ResampleFilter {
    /// Area average when shrinking (each output pixel averages the source pixels it covers),
    /// linear interpolation when enlarging.
    Fast,
    /// Lanczos-3, its support widened by the reduction factor when shrinking.
    Lanczos3,
};

/// Scales RGB `source` into `destination` (its width and height are the target size) with a
/// separable filter: precomputed 14-bit integer weights summing exactly to one (a constant
/// picture stays constant; the same size copies), one axis into an 8-bit intermediate, then
/// the other (columns first when the height shrinks). Both passes run on all cores; the bytes
/// do not depend on the number of threads.
/// `maxThreads` > 0 fixes the number of threads (tests use it to show that). Returns false with
/// IFL_ERROR_MEMORY recorded when the intermediate cannot be allocated.
bool resample(const ImageView& source, const MutableImageView& destination, ResampleFilter filter,
              int maxThreads = 0);

}  // namespace orvantix::imagelib
