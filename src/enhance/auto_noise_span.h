#pragma once

#include <cstddef>
#include <cstdint>

#include "document/image.h"
#include "document/progress.h"
#include "enhance/range_filter_kernel.h"

namespace orvantix::enhance::auto_noise {

/// Filters columns [firstColumn, endColumn) of one row of the auto filter in place, left to
/// right. `rowStart` is the row in the scaled float image (`rowValues` floats per row, rows above
/// and below reachable through it), `rowBytes` the same row of the untouched picture
/// (`bytesPerRow` per row), which tells the unfiltered levels for `table`. Every pixel of the
/// span must lie at least 3 pixels from the picture's edges.
using FilterSpan = void (*)(float* rowStart, std::ptrdiff_t rowValues, const std::uint8_t* rowBytes,
                            std::ptrdiff_t bytesPerRow, const kernel::LevelPairTable& table,
                            std::int32_t firstColumn, std::int32_t endColumn);

/// Three channels per four-lane double vector as plain vector code: runs on any x86-64.
void filterSpanBaseline(float* rowStart, std::ptrdiff_t rowValues, const std::uint8_t* rowBytes,
                        std::ptrdiff_t bytesPerRow, const kernel::LevelPairTable& table, std::int32_t firstColumn,
                        std::int32_t endColumn);

/// The same bytes with AVX2 gathers for the table and the last three results kept in registers.
/// Only for a processor with AVX2 (`hasAvx2Span`).
void filterSpanAvx2(float* rowStart, std::ptrdiff_t rowValues, const std::uint8_t* rowBytes,
                    std::ptrdiff_t bytesPerRow, const kernel::LevelPairTable& table, std::int32_t firstColumn,
                    std::int32_t endColumn);

/// Whether this processor runs `filterSpanAvx2`.
bool hasAvx2Span();

/// `autoNoiseReduction` one row at a time with the given span function (the tests run each one
/// the processor has).
void autoNoiseReductionWith(Image& picture, ProgressSink& progress, FilterSpan span);

/// `autoNoiseReduction` two rows at a time (`filterRowPairAvx512`). Only for a processor that
/// has it (`hasAvx512Pairs`).
void autoNoiseReductionInRowPairs(Image& picture, ProgressSink& progress);

}  // namespace orvantix::enhance::auto_noise
