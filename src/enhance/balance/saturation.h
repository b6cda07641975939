#pragma once

#include "enhance/common/vector_paths.h"
#include "enhance/histogram/histogram.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace orvantix::enhance {

/// What the saturation step starts from, built once per recomputation by saturationCurves():
/// each channel value after the gain curve (unrounded), its gain for the look-ups, and the
/// saturation factor.
struct SaturationCurves {
    std::array<double, 256> gained{};  ///< v x gain[v] in double precision (exact)
    float factor = 1.0f;
    bool unitGain = true;  ///< every gain is 1: the gained value is the byte itself
    /// The gained values and the factor are small enough (6 x largest |gained| x max(1, |factor|)
    /// below about 83 000; the slider curves stay below 7 500) for the AVX-512 path's quick end
    /// of the search; otherwise that path leaves the rows to the AVX2 one.
    bool boundedRounding = true;
    /// Byte k of each gain's single-precision pattern, for 64 look-ups per AVX-512 step.
    std::array<std::array<std::uint8_t, 256>, 4> gainBytes{};
};

/// The curves for per-value `gain` (1 everywhere when there is no gain curve) and `factor`.
SaturationCurves saturationCurves(const std::array<float, 256>& gain, float factor);

/// Generic: one pixel at a time. Avx2: 4 pixels per step (saturation_avx2.cpp). Avx512Vbmi:
/// 16 per step, VBMI for the byte shuffles and the gain look-ups (saturation_avx512.cpp). Every
/// path gives the same bytes: the vector paths take the same single- and double-precision
/// steps, with exact replacements where they are cheaper.
inline constexpr std::array kSaturationPaths = {VectorPath::Generic, VectorPath::Avx2, VectorPath::Avx512Vbmi};

/// Saturation about each pixel's mean with the channel sum restored, then the brightness
/// offset and the truncation into bytes, for `pixels` pixels from `in` to `out` (which may be
/// the same row). With a `tally`, the four distributions of the written
/// pixels are counted into it as well; the AVX-512 path counts each step's pixels during the
/// next step, so that the counting runs beside the vector arithmetic.
void saturateRow(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels, const SaturationCurves& curves,
                 int brightnessOffset, DistributionTally* tally = nullptr);

/// The same on `path`, one of kSaturationPaths that this processor runs.
void saturateRowOn(VectorPath path, const std::uint8_t* in, std::uint8_t* out, std::size_t pixels,
                   const SaturationCurves& curves, int brightnessOffset, DistributionTally* tally = nullptr);

}  // namespace orvantix::enhance
