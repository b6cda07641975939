#pragma once

#include "document/image.h"
#include "document/progress.h"
#include "enhance/balance/manual_balance.h"
#include "enhance/histogram/histogram.h"

namespace orvantix::enhance {

/// One slider release of the Manual Balance dialog: makes `working` the adjustment `base` with
/// `sliders` applied, byte for byte and advance for advance as rebalance() does, and returns the
/// histogram analysis of the result, equal to analyseHistogram(working). The picture is walked
/// once: each row is counted right after it is written, while it is still in cache.
/// `baseCounts` must be countDistributions(base). With neutral sliders the result's counts are
/// the base's; without a saturation change each channel value is only mapped to a new value, so
/// the colour channels' counts follow from the base's and only the brightness is counted.
/// `working` is reused when it has the base's size, else replaced; `base` must not be `working`.
HistogramAnalysis rebalanceAndAnalyse(const Image& base, const DistributionCounts& baseCounts, Image& working,
                                      const BalanceSliders& sliders, ProgressSink& progress);

}  // namespace orvantix::enhance
