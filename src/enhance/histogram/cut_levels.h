#pragma once

#include <array>
#include <cstdint>

namespace orvantix::enhance {

/// The fraction of pixels that may lie beyond each cut level, as the nearest single-precision
/// value (0.00117187505).
inline constexpr float kOutlierFraction = 0.001171875f;

/// The dark and bright levels of a 256-value distribution, each 0..255 when computed; a drag in
/// the Manual Balance plot may move them to 1..256.
struct CutLevels {
    int dark = 0;
    int bright = 0;
    friend bool operator==(const CutLevels&, const CutLevels&) = default;
};

/// Number of pixels at each value 0..255 of one distribution.
using ValueCounts = std::array<std::uint64_t, 256>;

/// The single-precision fraction one pixel adds to a bin: 1.0 / pixelCount rounded to single.
float pixelFraction(std::int64_t pixelCount);

/// Cut levels of a fraction histogram (bins of single-precision fractions). Dark: the first bin
/// from 0 after whose addition a double-precision running sum is strictly above
/// kOutlierFraction, 255 if none. Bright: the same from 255 downwards, 0 if none.
CutLevels cutLevelsOfFractions(const std::array<float, 256>& fractions);

/// The same cut levels for a histogram whose bin v is built by adding pixelFraction(pixelCount)
/// counts[v] times in single precision, without doing all those additions: a bin that alone
/// exceeds the threshold ends the search wherever it comes, so only sums up to that size are
/// formed. pixelCount is the total of counts, at least 1.
CutLevels cutLevelsOfCounts(const ValueCounts& counts, std::int64_t pixelCount);

}  // namespace orvantix::enhance
