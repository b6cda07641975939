#include "enhance/balance/manual_balance_curves.h"

#include "enhance/balance/stored_channel.h"

namespace orvantix::enhance {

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
