#pragma once

// One row of grey or sepia, on the path the processor runs.

#include <array>
#include <cstddef>
#include <cstdint>

#include "enhance/common/vector_paths.h"

namespace orvantix::enhance {

/// Grey: every channel becomes nearest((r + g + b) / 3.0). Sepia: from m = (r + g + b) / 3.0,
/// red T(m + 36), green T(m + 2), blue T(m - 38), T truncating toward zero into 0..255.
enum class ToneEffect { Grey, Sepia };

/// Generic: through a table per channel sum. Avx512Vbmi: 32 pixels per step with integer
/// arithmetic that gives the same bytes (tone_avx512.cpp).
inline constexpr std::array kTonePaths = {VectorPath::Generic, VectorPath::Avx512Vbmi};

/// Recolours `pixels` pixels of one row in place.
void toneRow(ToneEffect effect, std::uint8_t* row, std::size_t pixels);

/// The same on `path`, one of kTonePaths that this processor runs.
void toneRowOn(VectorPath path, ToneEffect effect, std::uint8_t* row, std::size_t pixels);

}  // namespace orvantix::enhance
