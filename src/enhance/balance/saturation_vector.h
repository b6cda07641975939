#pragma once

// The vector forms behind saturation.h, for its dispatch only.

#include "enhance/balance/saturation.h"

namespace orvantix::enhance {

/// Whole steps of 4 pixels; returns how many pixels it did (the rest is the caller's).
std::size_t saturateRowAvx2(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels,
                            const SaturationCurves& curves, int brightnessOffset);

/// The whole row, 16 pixels per step, counted into `tally` when there is one. Only for curves
/// with `boundedRounding`.
void saturateRowAvx512(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels, const SaturationCurves& curves,
                       int brightnessOffset, DistributionTally* tally);

}  // namespace orvantix::enhance
