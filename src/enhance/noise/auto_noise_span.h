#pragma once

#include <cstddef>
#include <cstdint>

#include "enhance/noise/range_filter_kernel.h"

namespace orvantix::enhance::auto_noise {

/// Filters columns [firstColumn, endColumn) of one row of the auto filter in place, left to
/// right. `rowStart` is the row in the scaled float image (`rowValues` floats per row, rows above
/// and below reachable through it), `rowBytes` the same row of the untouched picture
/// (`bytesPerRow` per row), which tells the unfiltered levels for `table`. Every pixel of the
/// span must lie at least 3 pixels from the picture's edges.
using FilterSpan = void (*)(float* rowStart, std::ptrdiff_t rowValues, const std::uint8_t* rowBytes,
                            std::ptrdiff_t bytesPerRow, const kernel::LevelPairTable& table, std::int32_t firstColumn,
                            std::int32_t endColumn);

/// Three channels per four-lane GCC vector of doubles, built for any x86-64: the Generic path.
void filterSpanGeneric(float* rowStart, std::ptrdiff_t rowValues, const std::uint8_t* rowBytes,
                       std::ptrdiff_t bytesPerRow, const kernel::LevelPairTable& table, std::int32_t firstColumn,
                       std::int32_t endColumn);

/// The same bytes with AVX2 gathers for the table and the last three results kept in registers
/// (auto_noise_span_avx2.cpp).
void filterSpanAvx2(float* rowStart, std::ptrdiff_t rowValues, const std::uint8_t* rowBytes, std::ptrdiff_t bytesPerRow,
                    const kernel::LevelPairTable& table, std::int32_t firstColumn, std::int32_t endColumn);

}  // namespace orvantix::enhance::auto_noise
