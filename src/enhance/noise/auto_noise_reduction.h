#pragma once

#include <array>

#include "document/image.h"
#include "document/progress.h"
#include "enhance/common/vector_paths.h"

namespace orvantix::enhance {

/// Auto Noise Reduction: replaces every pixel at least 3 pixels from the edges, channel by
/// channel, by a weighted mean of its 7 x 7 neighbourhood (weights fall with distance and,
/// steeply, with the difference from the centre), filtering in place top to bottom and left to
/// right so that already filtered neighbours feed later pixels; then stretches the whole
/// picture, all channels together, to the full range 0..255.
///
/// `picture` is rewritten in place (any size; a picture of fewer than 7 rows or columns is only
/// stretched). A picture with a single value throughout has nothing to stretch and stays as it
/// is. `progress` is opened with step 100 / (height - 1), advanced height - 1 times (four
/// before the filter, one per filtered row, one after the stretch) and closed.
/// Runs as a wavefront over rows on every core; the bytes are those of the sequential
/// definition. Needs 12 bytes per pixel besides the picture, and a 1 MB table.
void autoNoiseReduction(Image& picture, ProgressSink& progress);

/// Generic: one row at a time, a pixel's three channels per GCC vector (auto_noise_span.cpp).
/// Avx2: one row at a time in intrinsics (auto_noise_span_avx2.cpp). Avx512: two rows at a
/// time, both pixels in one eight-lane vector (auto_noise_pair_avx512.cpp).
inline constexpr std::array kAutoNoisePaths = {VectorPath::Generic, VectorPath::Avx2, VectorPath::Avx512};

/// The same on `path`, one of kAutoNoisePaths that this processor runs.
void autoNoiseReductionOn(VectorPath path, Image& picture, ProgressSink& progress);

}  // namespace orvantix::enhance
