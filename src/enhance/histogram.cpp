/*
 * Counts the brightness and channel histograms of a picture across threads, then turns the counts
 * into plot heights and cut levels. Brightness comes from a table of rounded channel-sum thirds
 * that is built once. countInBands hands out runs of rows through an atomic counter; each thread
 * counts into private interleaved arrays and adds them to the total under a lock. analyseHistogram
 * handles an empty picture before counting, then applies plotHeights and cutLevelsOfCounts to each
 * distribution.
 */
#include "enhance/histogram.h"

#include "enhance/parallel_rows.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace orvantix::enhance {
namespace {

// std::lround rounds to the nearest integer: sum 4 gives 1.33, so 1; sum 5 gives 1.67, so 2.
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

// Widened before multiplying, so the product is formed in 64 bits.
std::int64_t pixelCountOf(const Image& image) {
    return static_cast<std::int64_t>(image.width()) * image.height();
}

// Each thread counts into its own arrays, taking short runs of rows as it comes free, and adds
// its arrays to the total once at the end. Four neighbouring pixels count into four separate
// arrays: neighbours often share a value, and two increments of one counter in a row would wait
// for each other.
template <std::size_t Distributions, typename CountPixel>
std::array<ValueCounts, Distributions> countInBands(const Image& image, CountPixel countPixel) {
    constexpr std::size_t kInterleave = 4;
    constexpr std::int32_t kRowsPerRun = 8;
    using ThreadCounts = std::array<std::array<std::uint32_t, 256>, Distributions>;
    std::array<ValueCounts, Distributions> total{};
    std::mutex totalLock;
    std::atomic<std::int32_t> nextRow{0};
    // The band bounds passed in are ignored. Each call pulls 8-row runs from nextRow until the
    // rows run out, so a thread that finishes early takes more runs.
    parallelRows(image.height(), [&](std::int32_t, std::int32_t) {
        // 32-bit counters cannot overflow: a picture holds fewer than 2^31 bytes.
        std::array<ThreadCounts, kInterleave> counts{};
        for (;;) {
            // Relaxed order is enough because the counter only hands out distinct run starts; the
            // counts reach total under totalLock.
            const std::int32_t first = nextRow.fetch_add(kRowsPerRun, std::memory_order_relaxed);
            if (first >= image.height()) break;
            const std::int32_t end = std::min(image.height(), first + kRowsPerRun);
            const std::uint8_t* pixel = image.row(first);
            // Rows first..end-1 are read as one span of width × rows pixels starting at
            // row(first).
            const std::size_t pixels = static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(end - first);
            // Example: 10 pixels form two groups of four, and the loop at 282 counts the last two
            // into arrays 0 and 1.
            const std::uint8_t* const groupsEnd = pixel + 3 * kInterleave * (pixels / kInterleave);
            for (; pixel != groupsEnd; pixel += 3 * kInterleave)
                for (std::size_t i = 0; i < kInterleave; ++i) countPixel(counts[i], pixel + 3 * i);
            for (std::size_t i = 0; i < pixels % kInterleave; ++i) countPixel(counts[i], pixel + 3 * i);
        }
        // The lock is taken once per thread, after all of its runs are counted.
        const std::lock_guard<std::mutex> lock(totalLock);
        for (const ThreadCounts& threadCounts : counts)
            for (std::size_t d = 0; d < Distributions; ++d)
                for (std::size_t v = 0; v < 256; ++v) total[d][v] += threadCounts[d][v];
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
    // Starting from counts[0] and replacing only on a strictly larger count keeps the first of
    // equal maxima.
    std::uint64_t fullest = counts[0];
    for (std::size_t v = 1; v < 256; ++v)
        if (counts[v] > fullest) fullest = counts[v];
    std::array<std::int16_t, 256> heights{};
    // Returning here avoids dividing by a zero fullest count.
    if (fullest == 0) return heights;
    // Example: with fullest 1000, a count of 500 gives 63.5, which rounds to 64, and a count of 3
    // gives 0.38, which rounds to 0.
    for (std::size_t v = 0; v < 256; ++v)
        heights[v] = static_cast<std::int16_t>(
            std::lround(static_cast<double>(counts[v]) * 127.0 / static_cast<double>(fullest)));
    return heights;
}

HistogramAnalysis analyseHistogram(const Image& image) {
    HistogramAnalysis analysis;
    // An empty picture gets cut levels (255, 0) without counting, so a pixel count of 0 never
    // reaches cutLevelsOfCounts, which needs at least 1.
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
