#include "enhance/manual_balance_curves.h"

namespace orvantix::enhance {
namespace {

// A channel leaves the adjustment truncated into a byte.
std::uint8_t storeChannel(double value) {
    if (value <= 0.0) return 0;
    if (value > 255.0) return 255;
    return static_cast<std::uint8_t>(value);
}

}  // namespace

// Without a gain curve every gain is 1 and the gained value is the byte itself, as when the
// gain step is skipped.
BalanceCurves balanceCurves(const BalanceParameters& parameters) {
    BalanceCurves curves;
    curves.saturation = saturationCurves(combinedGains(parameters), parameters.saturationFactor);
    for (std::size_t v = 0; v < 256; ++v)
        curves.final[v] = storeChannel(curves.saturation.gained[v] + parameters.brightnessOffset);
    return curves;
}

}  // namespace orvantix::enhance
