#pragma once

// The brightness of a run of pixels (nearest(channel sum / 3.0), as `brightnessOfSum`), by table
// lookup or 32 pixels per AVX-512 step with the integer form floor((s + 1) / 3), chosen at run
// time. Counting the brightness histogram then touches one byte per pixel.

#include <cstddef>
#include <cstdint>

namespace orvantix::enhance {

enum class BrightnessPath { Table, Avx512 };

/// Whether this processor runs `path`.
bool runsBrightnessPath(BrightnessPath path);
BrightnessPath fastestBrightnessPath();

/// brightness[i] = the brightness of RGB pixel i of `pixels`, for `count` pixels, on `path`
/// (which must run here).
void brightnessOfPixelsOn(BrightnessPath path, const std::uint8_t* pixels, std::size_t count,
                          std::uint8_t* brightness);

}  // namespace orvantix::enhance
