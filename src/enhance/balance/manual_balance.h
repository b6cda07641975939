#pragma once

#include "document/image.h"
#include "document/progress.h"
#include "enhance/histogram/cut_levels.h"
#include "enhance/histogram/histogram.h"

#include <array>

namespace orvantix::enhance {

/// The four Manual Balance sliders: brightness, saturation and contrast in -50..50, dark-area
/// correction in 0..100. All 0 is the neutral setting.
struct BalanceSliders {
    int brightness = 0;
    int saturation = 0;
    int contrast = 0;
    int darkArea = 0;
    friend bool operator==(const BalanceSliders&, const BalanceSliders&) = default;
};

/// What the sliders mean for the pixels, derived at the start of every recomputation.
struct BalanceParameters {
    int brightnessOffset = 0;       ///< nearest(brightness / 50 x 150), added to each channel
    int contrastAmount = 0;         ///< nearest(contrast / 50 x 127), -127..127
    float saturationFactor = 1.0f;  ///< (saturation + 50) / 50 in single precision, 0..2
    int darkAreaAmount = 0;         ///< nearest(darkArea / 100 x 50), 0..50

    static BalanceParameters of(const BalanceSliders& sliders);
    /// True when the picture comes out exactly as it went in.
    bool neutral() const;
};

/// Per-value gains: a channel value v (0..255) is multiplied by entry v.
using GainTable = std::array<float, 256>;

/// Dark-area gains for amount 0..50: values up to 30 are raised by (amount + 30) / 30, higher
/// ones blend linearly into 255 at the top. All 1 for amount 0.
GainTable darkAreaGains(int amount);

/// Contrast gains for amount -127..127: a negative amount compresses the range towards the
/// middle; a positive one sends values up to `amount` to 0 and values from 256 - amount to 2
/// (clamped to 255 later) and stretches the rest between. All 1 for amount 0.
GainTable contrastGains(int amount);

/// The gains the rebalance applies: dark-area x contrast entry by entry (single precision),
/// either alone when the other amount is 0, all 1 when both are 0.
GainTable combinedGains(const BalanceParameters& parameters);

/// Makes `working` the adjustment `base` with the sliders applied: gain curve, saturation about
/// each pixel's mean with its channel sum kept, brightness offset, each channel then truncated
/// into 0..255. `working` is reused when it has the base's size, else replaced; `base` is not
/// changed and must not be `working`. Progress: opened with step 100 / (height + 1) (100 when the
/// sliders are neutral), advanced once for the copy and once per row when not neutral, closed.
void rebalance(const Image& base, Image& working, const BalanceSliders& sliders, ProgressSink& progress);

/// The same adjustment in place: `picture` is its own adjustment base.
void applyManualBalance(Image& picture, const BalanceSliders& sliders, ProgressSink& progress);

/// Stretches one distribution of `picture` between `cuts`. Brightness: exactly the Auto Balance
/// stretch. A colour channel: every non-zero value c of that channel becomes
/// nearest(c x ((1 - dark / c) x f)) clamped to 0..255 with f = stretchFactor(cuts); the other
/// channels are untouched. Coinciding cut levels leave the picture as it was.
/// Progress: opened with step 100 / height, advanced once per row, closed.
void stretchDistribution(Image& picture, Distribution distribution, CutLevels cuts, ProgressSink& progress);

/// "Adjust Histogram" on a picture with neutral sliders: analyses it and stretches
/// `distribution` between its own cut levels. Progress as stretchDistribution.
void adjustHistogram(Image& picture, Distribution distribution, ProgressSink& progress);

}  // namespace orvantix::enhance
