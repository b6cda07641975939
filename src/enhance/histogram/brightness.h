#pragma once

// The brightness of a run of pixels (nearest(channel sum / 3.0), as `brightnessOfSum`): counting
// the brightness histogram then touches one byte per pixel.

#include <array>
#include <cstddef>
#include <cstdint>

#include "enhance/common/vector_paths.h"

namespace orvantix::enhance {

/// Generic: a table lookup per pixel. Avx512Vbmi: 32 pixels per step with the integer form
/// floor((s + 1) / 3) (brightness_avx512.cpp).
inline constexpr std::array kBrightnessPaths = {VectorPath::Generic, VectorPath::Avx512Vbmi};

/// brightness[i] = the brightness of RGB pixel i of `pixels`, for `count` pixels.
void brightnessOfPixels(const std::uint8_t* pixels, std::size_t count, std::uint8_t* brightness);

/// The same on `path`, one of kBrightnessPaths that this processor runs.
void brightnessOfPixelsOn(VectorPath path, const std::uint8_t* pixels, std::size_t count, std::uint8_t* brightness);

}  // namespace orvantix::enhance
