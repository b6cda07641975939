#pragma once

// The last step of both noise filters: values stretched to (v - low) / span, limited to 0..1,
// then written as the bytes nearest(x 255).

#include <array>
#include <cstddef>
#include <cstdint>

#include "enhance/common/vector_paths.h"
#include "enhance/noise/stretch_levels.h"

namespace orvantix::enhance::noise {

/// Generic: four values per GCC vector. Avx2: that loop built for AVX2 where the values are kept,
/// AVX2 intrinsics otherwise (stretch_to_bytes_avx2.cpp). Every path gives the same bytes.
inline constexpr std::array kStretchPaths = {VectorPath::Generic, VectorPath::Avx2};

/// Stretches `count` values in place and writes the byte of each to `bytes`.
void stretchToBytes(float* values, std::uint8_t* bytes, std::size_t count, double low, double span);
/// The same bytes as `stretchToBytes`, leaving the values as they are.
void stretchOnlyToBytes(const float* values, std::uint8_t* bytes, std::size_t count, double low, double span);
/// The same bytes again, from `levels` (the tables of the same `low` and `span`) when they are
/// exact, by the division otherwise.
void stretchOnlyToBytes(const float* values, std::uint8_t* bytes, std::size_t count, double low, double span,
                        const StretchLevels& levels);

/// The three on `path`, one of kStretchPaths that this processor runs.
void stretchToBytesOn(VectorPath path, float* values, std::uint8_t* bytes, std::size_t count, double low, double span);
void stretchOnlyToBytesOn(VectorPath path, const float* values, std::uint8_t* bytes, std::size_t count, double low,
                          double span);
void stretchOnlyToBytesOn(VectorPath path, const float* values, std::uint8_t* bytes, std::size_t count, double low,
                          double span, const StretchLevels& levels);

}  // namespace orvantix::enhance::noise
