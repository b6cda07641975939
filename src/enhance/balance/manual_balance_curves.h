#pragma once

#include "enhance/balance/byte_map.h"
#include "enhance/balance/manual_balance.h"
#include "enhance/balance/saturation.h"

namespace orvantix::enhance {

/// Everything of one recomputation that depends on a single channel value, built once per
/// release: the saturation step's inputs and, for when the saturation is neutral, the final byte
/// of each value (gain curve, brightness offset, truncation into 0..255).
struct BalanceCurves {
    SaturationCurves saturation;
    ByteMap final{};
};

BalanceCurves balanceCurves(const BalanceParameters& parameters);

}  // namespace orvantix::enhance
