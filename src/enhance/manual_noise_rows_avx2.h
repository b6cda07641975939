#pragma once

// The two forms of the slider pass's row kernels that `manual_noise_rows.h` chooses between at
// run time, with the same contracts and the same results: the plain vector form for any x86-64,
// the AVX2 form only for a processor with AVX2 (`hasAvx2Rows`).

#include <cstddef>
#include <cstdint>

#include "enhance/manual_noise_rows.h"

namespace orvantix::enhance::manual_noise {

/// Whether this processor runs the functions below.
bool hasAvx2Rows();

void filterFromRingSumsBaseline(const float* planes, std::size_t planeValues, const std::uint8_t* levels,
                                const CentreValues& centres, std::size_t count, const double ringWeights[4], float* out,
                                ValueRange& range);
void filterFromRingSumsAvx2(const float* planes, std::size_t planeValues, const std::uint8_t* levels,
                            const CentreValues& centres, std::size_t count, const double ringWeights[4], float* out,
                            ValueRange& range);

void stretchOnlyToBytesBaseline(const float* values, std::uint8_t* bytes, std::size_t count, double low,
                                double span);
void stretchOnlyToBytesAvx2(const float* values, std::uint8_t* bytes, std::size_t count, double low, double span);

/// Only for tables that are exact (`StretchLevels::isExact`).
void stretchOnlyToBytesByTableBaseline(const float* values, std::uint8_t* bytes, std::size_t count,
                                       const StretchLevels& levels);
void stretchOnlyToBytesByTableAvx2(const float* values, std::uint8_t* bytes, std::size_t count,
                                   const StretchLevels& levels);

}  // namespace orvantix::enhance::manual_noise
