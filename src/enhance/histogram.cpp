#include "enhance/histogram.h"

#include "enhance/parallel_rows.h"

#include <cmath>
#include <mutex>

namespace orvantix::enhance {
namespace {

struct BrightnessTable {
    std::array<std::uint8_t, 766> ofSum{};
    BrightnessTable() {
        for (int s = 0; s < 766; ++s)
            ofSum[static_cast<std::size_t>(s)] = static_cast<std::uint8_t>(std::lround(s / 3.0));
    }
};

const BrightnessTable& brightnessTable() {
    static const BrightnessTable table;
    return table;
}

std::int64_t pixelCountOf(const Image& image) {
    return static_cast<std::int64_t>(image.width()) * image.height();
}

// Each band counts into its own arrays and adds them to the total once at the end. Even and odd
// pixels count into separate arrays: neighbouring pixels often share a value, and two
// increments of one counter in a row would wait for each other.
template <std::size_t Distributions, typename CountPixel>
std::array<ValueCounts, Distributions> countInBands(const Image& image, CountPixel countPixel) {
    using BandCounts = std::array<std::array<std::uint32_t, 256>, Distributions>;
    std::array<ValueCounts, Distributions> total{};
    std::mutex totalLock;
    parallelRows(image.height(), [&](std::int32_t firstRow, std::int32_t endRow) {
        // 32-bit band counters cannot overflow: a picture holds fewer than 2^31 bytes.
        BandCounts even{}, odd{};
        const std::uint8_t* pixel = image.row(firstRow);
        const std::size_t pixels = static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(endRow - firstRow);
        const std::uint8_t* const pairsEnd = pixel + 6 * (pixels / 2);
        for (; pixel != pairsEnd; pixel += 6) {
            countPixel(even, pixel);
            countPixel(odd, pixel + 3);
        }
        if (pixels % 2 != 0) countPixel(even, pixel);
        const std::lock_guard<std::mutex> lock(totalLock);
        for (std::size_t d = 0; d < Distributions; ++d)
            for (std::size_t v = 0; v < 256; ++v) total[d][v] += even[d][v] + static_cast<std::uint64_t>(odd[d][v]);
    });
    return total;
}

}  // namespace

std::uint8_t brightnessOfSum(int channelSum) {
    return brightnessTable().ofSum[static_cast<std::size_t>(channelSum)];
}

ValueCounts countBrightness(const Image& image) {
    const std::uint8_t* brightness = brightnessTable().ofSum.data();
    return countInBands<1>(image, [brightness](auto& band, const std::uint8_t* p) {
        ++band[0][brightness[p[0] + p[1] + p[2]]];
    })[0];
}

DistributionCounts countDistributions(const Image& image) {
    const std::uint8_t* brightness = brightnessTable().ofSum.data();
    return countInBands<kDistributionCount>(image, [brightness](auto& band, const std::uint8_t* p) {
        ++band[static_cast<std::size_t>(Distribution::Brightness)][brightness[p[0] + p[1] + p[2]]];
        ++band[static_cast<std::size_t>(Distribution::Red)][p[0]];
        ++band[static_cast<std::size_t>(Distribution::Green)][p[1]];
        ++band[static_cast<std::size_t>(Distribution::Blue)][p[2]];
    });
}

std::array<std::int16_t, 256> plotHeights(const ValueCounts& counts) {
    std::uint64_t fullest = counts[0];
    for (std::size_t v = 1; v < 256; ++v)
        if (counts[v] > fullest) fullest = counts[v];
    std::array<std::int16_t, 256> heights{};
    if (fullest == 0) return heights;
    for (std::size_t v = 0; v < 256; ++v)
        heights[v] = static_cast<std::int16_t>(
            std::lround(static_cast<double>(counts[v]) * 127.0 / static_cast<double>(fullest)));
    return heights;
}

HistogramAnalysis analyseHistogram(const Image& image) {
    HistogramAnalysis analysis;
    if (image.empty()) {
        analysis.cutLevels.fill(CutLevels{255, 0});
        return analysis;
    }
    const DistributionCounts counts = countDistributions(image);
    for (std::size_t d = 0; d < kDistributionCount; ++d) {
        analysis.heights[d] = plotHeights(counts[d]);
        analysis.cutLevels[d] = cutLevelsOfCounts(counts[d], pixelCountOf(image));
    }
    return analysis;
}

}  // namespace orvantix::enhance
