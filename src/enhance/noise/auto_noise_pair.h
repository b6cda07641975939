#pragma once

#include <cstddef>
#include <cstdint>

#include "enhance/noise/range_filter_kernel.h"

namespace orvantix::enhance::auto_noise {

/// The lower row of a pair runs this many columns behind the upper one: the upper row's pixel x
/// is then filtered beside the lower row's pixel x - kPairLag, whose neighbours in the upper row
/// reach only up to x - 1.
inline constexpr std::int32_t kPairLag = 4;

/// Filters the steps [firstStep, endStep) of rows y and y + 1 of the auto filter in place: at
/// step x, pixel x of the upper row and pixel x - kPairLag of the lower row. `upperRow` is row y
/// of the scaled float image (`rowValues` floats per row), `upperBytes` the same row of the
/// untouched picture (`bytesPerRow` per row). Both pixels of every step must lie at least 3
/// pixels from the picture's edges, and the upper row's pixel x - 1 must be filtered already.
void filterRowPairAvx512(float* upperRow, std::ptrdiff_t rowValues, const std::uint8_t* upperBytes,
                         std::ptrdiff_t bytesPerRow, const kernel::PackedLevelPairs& table, std::int32_t firstStep,
                         std::int32_t endStep);

/// float(1 / divisor) for each of `count` divisors in [1, 2^20], the way the pair kernel finds
/// its range weights: a refined estimate checked against its rounding, a division where the
/// check fails. For the tests, which hold it to the plain division. Needs
/// `runsVectorPath(VectorPath::Avx512)`.
void singleReciprocalsAvx512(const double* divisors, float* results, std::size_t count);

}  // namespace orvantix::enhance::auto_noise
