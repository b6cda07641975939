#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace orvantix::enhance {

/// A new value for every byte value.
using ByteMap = std::array<std::uint8_t, 256>;

/// How bytes are mapped: one at a time, or 64 per AVX-512 step (the map held in four registers).
enum class ByteMapPath { Scalar, Avx512 };

bool runsByteMapPath(ByteMapPath path);
ByteMapPath fastestByteMapPath();

/// out[i] = map[in[i]] for `count` bytes; `in` and `out` may be the same.
void mapBytes(const std::uint8_t* in, std::uint8_t* out, std::size_t count, const ByteMap& map);
void mapBytesOn(ByteMapPath path, const std::uint8_t* in, std::uint8_t* out, std::size_t count, const ByteMap& map);

/// Maps channel `channel` (0..2) of `pixels` pixels in place and leaves the other two alone.
void mapChannel(std::uint8_t* row, std::size_t pixels, std::size_t channel, const ByteMap& map);
void mapChannelOn(ByteMapPath path, std::uint8_t* row, std::size_t pixels, std::size_t channel, const ByteMap& map);

}  // namespace orvantix::enhance
