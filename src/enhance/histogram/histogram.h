#pragma once

#include "document/image.h"
#include "enhance/histogram/cut_levels.h"

#include <array>
#include <cstdint>

namespace orvantix::enhance {

/// A per-pixel value 0..255: the rounded mean of the three channels, or one channel.
enum class Distribution { Brightness = 0, Red = 1, Green = 2, Blue = 3 };

inline constexpr std::size_t kDistributionCount = 4;

/// Brightness of a pixel from its channel sum s (0..765): s / 3.0 rounded half away from zero.
std::uint8_t brightnessOfSum(int channelSum);

/// Pixel counts of every distribution, indexed by Distribution.
using DistributionCounts = std::array<ValueCounts, kDistributionCount>;

/// Counts the brightness of every pixel in one pass over all cores.
ValueCounts countBrightness(const Image& image);

/// Counts all four distributions in one pass over all cores.
DistributionCounts countDistributions(const Image& image);

/// The counts one thread gathers while it walks its share of a picture, kept apart from other
/// threads' until addTo(). 4 KB: keep one per thread, not per row.
class DistributionTally {
public:
    DistributionTally();
    /// Counts all four distributions of `pixels` RGB pixels.
    void addPixels(const std::uint8_t* rgb, std::size_t pixels);
    /// Counts all four distributions of one RGB pixel, for loops that interleave the counting
    /// with other work.
    void addPixel(const std::uint8_t* rgb) {
        addLevels(rgb[0], rgb[1], rgb[2], m_brightnessOfSum[rgb[0] + rgb[1] + rgb[2]]);
    }
    /// The same for a pixel whose `brightness` (brightnessOfSum of its channel sum) is known.
    void addLevels(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t brightness) {
        ++m_counts[static_cast<std::size_t>(Distribution::Brightness)][brightness];
        ++m_counts[static_cast<std::size_t>(Distribution::Red)][red];
        ++m_counts[static_cast<std::size_t>(Distribution::Green)][green];
        ++m_counts[static_cast<std::size_t>(Distribution::Blue)][blue];
    }
    /// Counts only the brightness of `pixels` RGB pixels.
    void addBrightness(const std::uint8_t* rgb, std::size_t pixels);
    /// Adds everything counted so far to `total`.
    void addTo(DistributionCounts& total) const;

private:
    const std::uint8_t* m_brightnessOfSum;  // brightnessOfSum() as a table of 766 entries
    // 32-bit counters cannot overflow: a picture holds fewer than 2^31 bytes.
    std::array<std::array<std::uint32_t, 256>, kDistributionCount> m_counts{};
};

/// What the Manual Balance plot shows: per distribution, 256 heights 0..127 (the fullest value
/// at 127) and the cut levels Auto Balance would use on that distribution.
struct HistogramAnalysis {
    std::array<std::array<std::int16_t, 256>, kDistributionCount> heights{};
    std::array<CutLevels, kDistributionCount> cutLevels{};

    const std::array<std::int16_t, 256>& heightsOf(Distribution d) const {
        return heights[static_cast<std::size_t>(d)];
    }
    CutLevels& cutLevelsOf(Distribution d) { return cutLevels[static_cast<std::size_t>(d)]; }
    const CutLevels& cutLevelsOf(Distribution d) const { return cutLevels[static_cast<std::size_t>(d)]; }
};

/// Plot heights and cut levels from the distribution counts of a picture of `pixelCount` pixels
/// (their total); 0 pixels give analyseHistogram's result for an empty picture.
HistogramAnalysis analysisOfCounts(const DistributionCounts& counts, std::int64_t pixelCount);

/// Plot heights and cut levels of the picture as it is. Counts are exact integers, so the
/// heights stay right for pictures with more than 2^24 pixels at one value. An empty picture
/// gives all heights 0 and cut levels (255, 0).
HistogramAnalysis analyseHistogram(const Image& image);

/// The heights of one distribution: nearest(count x 127 / fullest count), the first of equal
/// fullest counts taken; all 0 when every count is 0.
std::array<std::int16_t, 256> plotHeights(const ValueCounts& counts);

}  // namespace orvantix::enhance
