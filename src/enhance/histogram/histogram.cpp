/*
 * Counts the brightness and channel histograms of a picture over row bands and derives plot
 * heights and cut levels from them. Worker threads take 8-row runs from a shared atomic counter
 * and count into private 32-bit arrays: four interleaved sets in countBrightness, one
 * DistributionTally in countDistributions. Each thread adds its arrays into the 64-bit total under
 * one mutex at the end. analyseHistogram passes countDistributions' result and the pixel count to
 * analysisOfCounts.
 */
#include "enhance/histogram/histogram.h"

#include "enhance/histogram/brightness.h"
#include "parallel/row_bands.h"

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
std::int64_t pixelCountOf(const Image& image) { return static_cast<std::int64_t>(image.width()) * image.height(); }

constexpr std::size_t kInterleave = 4;

// Each distribution takes 256 × 4 bytes per interleaved set, so countBrightness keeps 4 KB per
// thread.
template <std::size_t Distributions>
using ThreadCounts = std::array<std::array<std::uint32_t, 256>, Distributions>;

template <std::size_t Distributions>
using InterleavedCounts = std::array<ThreadCounts<Distributions>, kInterleave>;

// Four neighbouring items count into four separate arrays: neighbours often share a value, and
// two increments of one counter in a row would wait for each other.
template <std::size_t Distributions, std::size_t Stride, typename CountItem>
void countInterleaved(InterleavedCounts<Distributions>& counts, const std::uint8_t* item, std::size_t items,
                      CountItem countItem) {
    // Example: with 10 items, groupsEnd lies after 8 items, and the last 2 go to arrays 0 and 1.
    const std::uint8_t* const groupsEnd = item + Stride * kInterleave * (items / kInterleave);
    for (; item != groupsEnd; item += Stride * kInterleave)
        for (std::size_t i = 0; i < kInterleave; ++i) countItem(counts[i], item + Stride * i);
    for (std::size_t i = 0; i < items % kInterleave; ++i) countItem(counts[i], item + Stride * i);
}

// Each thread counts into its own arrays, taking short runs of rows as it comes free
// (`countRun(counts, firstPixel, pixels)`), and adds its arrays to the total once at the end.
template <std::size_t Distributions, typename CountRun>
std::array<ValueCounts, Distributions> countInBands(const Image& image, CountRun countRun) {
    constexpr std::int32_t kRowsPerRun = 8;
    std::array<ValueCounts, Distributions> total{};
    std::mutex totalLock;
    std::atomic<std::int32_t> nextRow{0};
    // The band bounds passed in are ignored. Each call pulls runs from nextRow until the rows run
    // out, so a thread that finishes early takes more runs.
    parallel::forEachRowBand(image.height(), [&](std::int32_t, std::int32_t) {
        // 32-bit counters cannot overflow: a picture holds fewer than 2^31 bytes.
        InterleavedCounts<Distributions> counts{};
        for (;;) {
            // Relaxed order is enough because the counter only hands out distinct run starts; the
            // counts reach total under totalLock.
            const std::int32_t first = nextRow.fetch_add(kRowsPerRun, std::memory_order_relaxed);
            if (first >= image.height()) break;
            const std::int32_t end = std::min(image.height(), first + kRowsPerRun);
            // Rows first..end-1 go to countRun as one span of width × rows pixels starting at
            // row(first).
            countRun(counts, image.row(first),
                     static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(end - first));
        }
        // The lock is taken once per thread, after all of its runs are counted.
        const std::lock_guard<std::mutex> lock(totalLock);
        for (const ThreadCounts<Distributions>& threadCounts : counts)
            for (std::size_t d = 0; d < Distributions; ++d)
                for (std::size_t v = 0; v < 256; ++v) total[d][v] += threadCounts[d][v];
    });
    return total;
}

}  // namespace

std::uint8_t brightnessOfSum(int channelSum) { return brightnessTable().ofSum[static_cast<std::size_t>(channelSum)]; }

ValueCounts countBrightness(const Image& image) {
    // The brightness of a block of pixels first (vector steps where the processor has them),
    // then one byte per pixel to count.
    const VectorPath path = fastestPathOf(kBrightnessPaths);
    // The path is chosen once per call to countBrightness and captured by value, so every thread
    // uses the same one.
    return countInBands<1>(image, [path](InterleavedCounts<1>& counts, const std::uint8_t* pixel, std::size_t pixels) {
        constexpr std::size_t kBlock = 1024;
        std::uint8_t brightness[kBlock];
        // Example: a run of 8 rows of 300 pixels is 2400 pixels, handled as blocks of 1024, 1024
        // and 352.
        for (std::size_t done = 0; done < pixels; done += kBlock) {
            const std::size_t block = std::min(kBlock, pixels - done);
            brightnessOfPixelsOn(path, pixel + 3 * done, block, brightness);
            // Stride 1, because each brightness is a single byte.
            countInterleaved<1, 1>(counts, brightness, block,
                                   [](auto& band, const std::uint8_t* level) { ++band[0][*level]; });
        }
    })[0];
}

// The table pointer is stored so addPixel can index it directly instead of calling
// brightnessTable() for each pixel.
DistributionTally::DistributionTally() : m_brightnessOfSum(brightnessTable().ofSum.data()) {}

void DistributionTally::addPixels(const std::uint8_t* rgb, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i) addPixel(rgb + 3 * i);
}

// Only the brightness counts change; the red, green and blue counts stay as they were.
void DistributionTally::addBrightness(const std::uint8_t* rgb, std::size_t pixels) {
    const VectorPath path = fastestPathOf(kBrightnessPaths);
    constexpr std::size_t kBlock = 1024;
    std::uint8_t brightness[kBlock];
    for (std::size_t done = 0; done < pixels; done += kBlock) {
        const std::size_t block = std::min(kBlock, pixels - done);
        brightnessOfPixelsOn(path, rgb + 3 * done, block, brightness);
        for (std::size_t i = 0; i < block; ++i)
            ++m_counts[static_cast<std::size_t>(Distribution::Brightness)][brightness[i]];
    }
}

// Unsynchronised adds: countDistributions calls this while holding totalLock.
void DistributionTally::addTo(DistributionCounts& total) const {
    for (std::size_t d = 0; d < kDistributionCount; ++d)
        for (std::size_t v = 0; v < 256; ++v) total[d][v] += m_counts[d][v];
}

// Uses the same run scheme as countInBands, but each thread keeps one DistributionTally instead of
// interleaved sets.
DistributionCounts countDistributions(const Image& image) {
    constexpr std::int32_t kRowsPerRun = 8;
    DistributionCounts total{};
    std::mutex totalLock;
    std::atomic<std::int32_t> nextRow{0};
    parallel::forEachRowBand(image.height(), [&](std::int32_t, std::int32_t) {
        DistributionTally tally;
        for (;;) {
            const std::int32_t first = nextRow.fetch_add(kRowsPerRun, std::memory_order_relaxed);
            if (first >= image.height()) break;
            const std::int32_t end = std::min(image.height(), first + kRowsPerRun);
            tally.addPixels(image.row(first),
                            static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(end - first));
        }
        const std::lock_guard<std::mutex> lock(totalLock);
        tally.addTo(total);
    });
    return total;
}

// Starting from counts[0] and replacing only on a strictly larger count keeps the first of equal
// maxima.
std::array<std::int16_t, 256> plotHeights(const ValueCounts& counts) {
    std::uint64_t fullest = counts[0];
    for (std::size_t v = 1; v < 256; ++v)
        if (counts[v] > fullest) fullest = counts[v];
    std::array<std::int16_t, 256> heights{};
    // Returning here avoids dividing by a zero fullest count.
    if (fullest == 0) return heights;
    for (std::size_t v = 0; v < 256; ++v)
        heights[v] = static_cast<std::int16_t>(
            std::lround(static_cast<double>(counts[v]) * 127.0 / static_cast<double>(fullest)));
    return heights;
}

HistogramAnalysis analysisOfCounts(const DistributionCounts& counts, std::int64_t pixelCount) {
    HistogramAnalysis analysis;
    // Returns early because cutLevelsOfCounts needs at least one pixel.
    if (pixelCount == 0) {
        analysis.cutLevels.fill(CutLevels{255, 0});
        return analysis;
    }
    for (std::size_t d = 0; d < kDistributionCount; ++d) {
        analysis.heights[d] = plotHeights(counts[d]);
        // pixelCount must equal the total of counts[d], which is what cutLevelsOfCounts expects.
        analysis.cutLevels[d] = cutLevelsOfCounts(counts[d], pixelCount);
    }
    return analysis;
}

HistogramAnalysis analyseHistogram(const Image& image) {
    // Every pixel counts once in each distribution, so width × height equals each distribution's
    // total.
    return analysisOfCounts(countDistributions(image), pixelCountOf(image));
}

}  // namespace orvantix::enhance
