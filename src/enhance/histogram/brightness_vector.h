#pragma once

// The vector forms behind brightness.h, for its dispatch only.

#include <cstddef>
#include <cstdint>

namespace orvantix::enhance {

/// Whole steps of 32 pixels; returns how many pixels it did (the rest is the caller's).
std::size_t brightnessOfPixelsAvx512(const std::uint8_t* pixels, std::size_t count, std::uint8_t* brightness);

}  // namespace orvantix::enhance
