#pragma once

#include "document/image.h"
#include "enhance/histogram/histogram.h"

#include <array>

namespace orvantix::enhance::transcription {

/// Plain transcriptions of the histogram computations, one pixel at a time, kept to prove the
/// fast paths give the same results.

/// Bin v holds the fraction of pixels whose value in `distribution` is v, built by adding
/// the single-precision increment 1.0 / (width x height) once per pixel in buffer order.
std::array<float, 256> fractionHistogram(const Image& image, Distribution distribution);

/// Plot heights from single-precision counts and cut levels from one fraction histogram per
/// distribution (brightness, green, red, blue in that order).
HistogramAnalysis analyseHistogram(const Image& image);

}  // namespace orvantix::enhance::transcription
