#pragma once

// Per-value maps over rows of bytes: the slider curves without saturation and the channel
// stretch of Manual Balance.

#include <array>
#include <cstddef>
#include <cstdint>

#include "enhance/common/vector_paths.h"

namespace orvantix::enhance {

/// A new value for every byte value.
using ByteMap = std::array<std::uint8_t, 256>;

/// Generic: one byte at a time. Avx512Vbmi: 64 bytes per step, the map held in four registers
/// (byte_map_avx512.cpp).
inline constexpr std::array kByteMapPaths = {VectorPath::Generic, VectorPath::Avx512Vbmi};

/// out[i] = map[in[i]] for `count` bytes; `in` and `out` may be the same.
void mapBytes(const std::uint8_t* in, std::uint8_t* out, std::size_t count, const ByteMap& map);
/// The same on `path`, one of kByteMapPaths that this processor runs.
void mapBytesOn(VectorPath path, const std::uint8_t* in, std::uint8_t* out, std::size_t count, const ByteMap& map);

/// Maps channel `channel` (0..2) of `pixels` pixels in place and leaves the other two alone.
void mapChannel(std::uint8_t* row, std::size_t pixels, std::size_t channel, const ByteMap& map);
/// The same on `path`, one of kByteMapPaths that this processor runs.
void mapChannelOn(VectorPath path, std::uint8_t* row, std::size_t pixels, std::size_t channel, const ByteMap& map);

}  // namespace orvantix::enhance
