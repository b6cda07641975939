#pragma once

#include <cstddef>
#include <cstdint>

namespace orvantix::enhance {

/// Grey: every channel becomes nearest((r + g + b) / 3.0). Sepia: from m = (r + g + b) / 3.0,
/// red T(m + 36), green T(m + 2), blue T(m - 38), T truncating toward zero into 0..255.
enum class ToneEffect { Grey, Sepia };

/// How a row is recoloured: through a table per channel sum, or 32 pixels per AVX-512 step
/// with integer arithmetic that gives the same bytes.
enum class TonePath { Table, Avx512 };

bool runsTonePath(TonePath path);
TonePath fastestTonePath();

/// Recolours `pixels` pixels of one row in place on the fastest path.
void toneRow(ToneEffect effect, std::uint8_t* row, std::size_t pixels);

/// The same on a chosen path, which this processor must run.
void toneRowOn(TonePath path, ToneEffect effect, std::uint8_t* row, std::size_t pixels);

}  // namespace orvantix::enhance
