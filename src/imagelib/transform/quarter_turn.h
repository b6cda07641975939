#pragma once

#include <cstdint>

namespace orvantix::imagelib {

/// Turns a packed picture (rows width x bytesPerPixel bytes, no padding) by a quarter,
/// clockwise or counter-clockwise, in place: afterwards the buffer holds a picture of
/// height columns and width rows. Uses a scratch copy; returns false with IFL_ERROR_MEMORY
/// recorded (the buffer unchanged) when that cannot be allocated.
bool quarterTurn(uint8_t* pixels, int32_t width, int32_t height, int bytesPerPixel,
                 bool clockwise);

}  // namespace orvantix::imagelib
