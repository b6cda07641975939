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

/// How a row is computed: one pixel at a time, or 4 (AVX2) or 8 (AVX-512) pixels per vector
/// step. Every path takes the same single- and double-precision steps and gives the same bytes.
enum class SaturationPath { Scalar, Avx2, Avx512 };

/// The fastest path this processor runs.
SaturationPath fastestSaturationPath();

/// Whether this processor runs `path`.
bool runsSaturationPath(SaturationPath path);

/// Saturation about each pixel's mean with the channel sum restored, then the brightness
/// offset and the truncation into bytes, for `pixels` pixels from `in` to `out` (which may be
/// the same row), on the fastest path.
void saturateRow(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels, const SaturationCurves& curves,
                 int brightnessOffset);

/// The same on a chosen path, which this processor must run.
void saturateRowOn(SaturationPath path, const std::uint8_t* in, std::uint8_t* out, std::size_t pixels,
                   const SaturationCurves& curves, int brightnessOffset);

}  // namespace orvantix::enhance
