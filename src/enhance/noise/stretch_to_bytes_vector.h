#pragma once

// The forms behind stretch_to_bytes.h, for its dispatch only: the AVX2 ones, and the portable
// loop that is built both as the Generic path and, in stretch_to_bytes_avx2.cpp, for AVX2.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "enhance/common/nearest_level.h"
#include "enhance/noise/range_filter_kernel.h"
#include "enhance/noise/stretch_levels.h"

namespace orvantix::enhance::noise {

void stretchToBytesAvx2(float* values, std::uint8_t* bytes, std::size_t count, double low, double span);
void stretchOnlyToBytesAvx2(const float* values, std::uint8_t* bytes, std::size_t count, double low, double span);
/// Only for tables that are exact (`StretchLevels::isExact`).
void stretchOnlyToBytesByTableAvx2(const float* values, std::uint8_t* bytes, std::size_t count,
                                   const StretchLevels& levels);

/// (value - low) / span in double, stored in single precision and limited to 0..1.
[[gnu::always_inline]] inline float stretchedValue(float value, double low, double span) {
    float stretched = static_cast<float>((static_cast<double>(value) - low) / span);
    if (stretched < 0.0f) stretched = 0.0f;
    if (stretched > 1.0f) stretched = 1.0f;
    return stretched;
}

/// The stretch, four values per vector; with kKeepValues the stretched values are also stored
/// to `stretchedValues`.
template <bool kKeepValues>
[[gnu::always_inline]] inline void stretchPortable(const float* values, float* stretchedValues, std::uint8_t* bytes,
                                                   std::size_t count, double low, double span) {
    using kernel::Double4;
    using kernel::Float4;
    using kernel::splat;
    const Float4 zero = {0.0f, 0.0f, 0.0f, 0.0f};
    const Float4 one = {1.0f, 1.0f, 1.0f, 1.0f};
    const Double4 half = splat(0.5);
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        Float4 stretched = __builtin_convertvector((kernel::loadPixel(values + i) - splat(low)) / splat(span), Float4);
        stretched = stretched < zero ? zero : stretched;
        stretched = stretched > one ? one : stretched;
        if constexpr (kKeepValues) std::memcpy(stretchedValues + i, &stretched, sizeof stretched);
        // nearest(v x 255) for v in 0..1: the truncation, plus one where the rest is a half or more.
        const Double4 level = __builtin_convertvector(stretched, Double4) * splat(255.0);
        const Double4 whole = __builtin_convertvector(__builtin_convertvector(level, kernel::Int4), Double4);
        const Double4 rounded = whole + (level - whole >= half ? splat(1.0) : splat(0.0));
        for (int lane = 0; lane < 4; ++lane) bytes[i + lane] = static_cast<std::uint8_t>(rounded[lane]);
    }
    for (; i < count; ++i) {
        const float stretched = stretchedValue(values[i], low, span);
        if constexpr (kKeepValues) stretchedValues[i] = stretched;
        bytes[i] = nearestLevel(static_cast<double>(stretched) * 255.0);
    }
}

}  // namespace orvantix::enhance::noise
