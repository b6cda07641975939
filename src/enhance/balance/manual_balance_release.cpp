/*
 * Computes one slider release and the histogram of its result in the same pass. Rows are written
 * and counted inside forEachRowWithState, each thread into its own tally, and the tallies are
 * summed after all rows. With neutral sliders the base is copied and its known counts are reused.
 * With saturation factor 1, only brightness is tallied from the written rows, and the channel
 * counts are carried over from the base counts through the final byte map. Otherwise saturateRow
 * tallies whole pixels.
 */
#include "enhance/balance/manual_balance_release.h"

#include "enhance/balance/manual_balance_curves.h"
#include "enhance/common/row_progress.h"

#include <cstring>

namespace orvantix::enhance {
namespace {

std::int64_t pixelCountOf(const Image& image) { return static_cast<std::int64_t>(image.width()) * image.height(); }

// Calls `rowWork(y, tally)` for every row y on all cores, each thread counting into a tally of its
// own, and returns the sum of the tallies.
template <typename RowWork>
DistributionCounts forEachRowCounted(std::int32_t height, ProgressSink& progress, const RowWork& rowWork) {
    DistributionCounts total{};
    forEachRowWithState(
        height, progress, [] { return DistributionTally{}; }, rowWork,
        [&total](const DistributionTally& tally) { tally.addTo(total); });
    return total;
}

// Channel c of every pixel with base value v becomes map[v].
void mapChannelCounts(const DistributionCounts& baseCounts, const ByteMap& map, DistributionCounts& counts) {
    for (const Distribution channel : {Distribution::Red, Distribution::Green, Distribution::Blue}) {
        const auto d = static_cast<std::size_t>(channel);
        // The bin is cleared first because several base values can map into it.
        counts[d] = {};
        for (std::size_t v = 0; v < 256; ++v) counts[d][map[v]] += baseCounts[d][v];
    }
}

}  // namespace

HistogramAnalysis rebalanceAndAnalyse(const Image& base, const DistributionCounts& baseCounts, Image& working,
                                      const BalanceSliders& sliders, ProgressSink& progress) {
    if (base.empty()) {
        working.reset();
        // Returns the analysis of the emptied picture, without opening the sink.
        return analyseHistogram(working);
    }
    if (working.width() != base.width() || working.height() != base.height())
        working = Image::allocate(base.width(), base.height());
    const BalanceParameters parameters = BalanceParameters::of(sliders);
    const std::size_t rowBytes = base.rowBytes();
    const auto width = static_cast<std::size_t>(base.width());
    if (parameters.neutral()) {
        // Matches adjust() for neutral sliders: one advance of 100 for the copy, which itself
        // reports nothing.
        progress.open(100.0f);
        NullProgress quiet;
        forEachRow(base.height(), quiet, [&](std::int32_t y) { std::memcpy(working.row(y), base.row(y), rowBytes); });
        progress.advance();
        progress.close();
        // The working picture now equals the base, so the base counts describe it.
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
            // Brightness combines all three channels, so it cannot be derived from per-channel
            // counts and is counted from the freshly written row.
            tally.addBrightness(working.row(y), width);
        });
        // Replaces the three colour distributions with those carried over from the base counts.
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
