#include "enhance/manual_balance_release.h"

#include "enhance/manual_balance_curves.h"
#include "enhance/parallel_rows.h"
#include "enhance/row_progress.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

namespace orvantix::enhance {
namespace {

std::int64_t pixelCountOf(const Image& image) { return static_cast<std::int64_t>(image.width()) * image.height(); }

// Calls `rowWork(y, tally)` for every row y on all cores, each thread counting into a tally of its
// own, and returns the sum of the tallies. Threads take short runs of rows as they come free;
// `progress` is advanced once per finished row, from the calling thread only, as forEachRow does.
template <typename RowWork>
DistributionCounts forEachRowCounted(std::int32_t height, ProgressSink& progress, const RowWork& rowWork) {
    constexpr std::int32_t kRowsPerRun = 8;
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<std::int32_t> nextRow{0};
    std::atomic<std::int32_t> finished{0};
    std::int32_t reported = 0;
    const auto report = [&] {
        const std::int32_t done = finished.load(std::memory_order_relaxed);
        for (; reported < done; ++reported) progress.advance();
    };
    DistributionCounts total{};
    std::mutex totalLock;
    parallelRows(height, [&](std::int32_t, std::int32_t) {
        const bool onCaller = std::this_thread::get_id() == caller;
        DistributionTally tally;
        for (;;) {
            const std::int32_t first = nextRow.fetch_add(kRowsPerRun, std::memory_order_relaxed);
            if (first >= height) break;
            const std::int32_t end = std::min(height, first + kRowsPerRun);
            for (std::int32_t y = first; y < end; ++y) rowWork(y, tally);
            finished.fetch_add(end - first, std::memory_order_relaxed);
            if (onCaller) report();
        }
        const std::lock_guard<std::mutex> lock(totalLock);
        tally.addTo(total);
    });
    report();
    return total;
}

// Channel c of every pixel with base value v becomes map[v].
void mapChannelCounts(const DistributionCounts& baseCounts, const ByteMap& map, DistributionCounts& counts) {
    for (const Distribution channel : {Distribution::Red, Distribution::Green, Distribution::Blue}) {
        const auto d = static_cast<std::size_t>(channel);
        counts[d] = {};
        for (std::size_t v = 0; v < 256; ++v) counts[d][map[v]] += baseCounts[d][v];
    }
}

}  // namespace

HistogramAnalysis rebalanceAndAnalyse(const Image& base, const DistributionCounts& baseCounts, Image& working,
                                      const BalanceSliders& sliders, ProgressSink& progress) {
    if (base.empty()) {
        working.reset();
        return analyseHistogram(working);
    }
    if (working.width() != base.width() || working.height() != base.height())
        working = Image::allocate(base.width(), base.height());
    const BalanceParameters parameters = BalanceParameters::of(sliders);
    const std::size_t rowBytes = base.rowBytes();
    const auto width = static_cast<std::size_t>(base.width());
    if (parameters.neutral()) {
        progress.open(100.0f);
        NullProgress quiet;
        forEachRow(base.height(), quiet, [&](std::int32_t y) { std::memcpy(working.row(y), base.row(y), rowBytes); });
        progress.advance();
        progress.close();
        return analysisOfCounts(baseCounts, pixelCountOf(base));
    }
    progress.open(static_cast<float>(100.0 / (base.height() + 1)));
    // The copy and the adjustment are one pass here; the copy's advance comes first.
    progress.advance();
    const BalanceCurves curves = balanceCurves(parameters);
    DistributionCounts counts;
    if (parameters.saturationFactor == 1.0f) {
        counts = forEachRowCounted(base.height(), progress, [&](std::int32_t y, DistributionTally& tally) {
            mapBytes(base.row(y), working.row(y), rowBytes, curves.final);
            tally.addBrightness(working.row(y), width);
        });
        mapChannelCounts(baseCounts, curves.final, counts);
    } else {
        counts = forEachRowCounted(base.height(), progress, [&](std::int32_t y, DistributionTally& tally) {
            saturateRow(base.row(y), working.row(y), width, curves.saturation, parameters.brightnessOffset, &tally);
        });
    }
    progress.close();
    return analysisOfCounts(counts, pixelCountOf(base));
}

}  // namespace orvantix::enhance
