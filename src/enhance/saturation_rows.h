#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace orvantix::enhance {

/// What the saturation step starts from: each channel value after the gain curve (unrounded,
/// built once per recomputation) and the saturation factor.
struct SaturationCurves {
    std::array<double, 256> gained{};
    float factor = 1.0f;
};

/// Saturation about each pixel's mean with the channel sum restored, then the brightness
/// offset and the truncation into bytes, for `pixels` pixels from `in` to `out` (which may be
/// the same row). Uses 4-wide vector arithmetic where the processor has AVX2, with the same
/// single- and double-precision steps, so both give the same bytes.
void saturateRow(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels, const SaturationCurves& curves,
                 int brightnessOffset);

/// The same with plain scalar arithmetic only.
void saturateRowScalar(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels,
                       const SaturationCurves& curves, int brightnessOffset);

}  // namespace orvantix::enhance
