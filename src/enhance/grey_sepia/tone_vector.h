#pragma once

// The vector forms behind tone.h, for its dispatch only.

#include <cstddef>
#include <cstdint>

#include "enhance/grey_sepia/tone.h"

namespace orvantix::enhance {

/// Whole steps of 32 pixels; returns how many pixels it did (the rest is the caller's).
std::size_t toneRowAvx512(ToneEffect effect, std::uint8_t* row, std::size_t pixels);

}  // namespace orvantix::enhance
