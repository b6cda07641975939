/*
 * Applies Manual Balance and histogram stretches to whole pictures. adjust() turns the sliders
 * into BalanceParameters and then either copies the rows (neutral sliders) or sends each row
 * through the final byte map or the saturation step. Its progress order is open, one advance for
 * the copy, one per adjusted row, then close. rebalance and applyManualBalance only prepare the
 * target before calling it. The gain tables built here feed balanceCurves. stretchDistribution
 * sends brightness to stretchBrightness and a colour channel through a 256-entry table mapped over
 * that channel alone.
 */
#include "enhance/balance/manual_balance.h"

#include "enhance/balance/auto_balance.h"
#include "enhance/balance/byte_map.h"
#include "enhance/balance/manual_balance_curves.h"
#include "enhance/common/round_half_away.h"
#include "enhance/common/row_progress.h"

#include <cmath>
#include <cstring>

namespace orvantix::enhance {
namespace {

// With a saturation factor of exactly 1, the code uses the precomputed final map, which depends on
// each channel value alone. Otherwise every pixel goes through saturateRow, which needs its three
// channels together.
void adjustRows(const Image& base, Image& working, const BalanceParameters& parameters, ProgressSink& progress) {
    const BalanceCurves curves = balanceCurves(parameters);
    const std::size_t rowBytes = base.rowBytes();
    if (parameters.saturationFactor == 1.0f) {
        forEachRow(base.height(), progress,
                   [&](std::int32_t y) { mapBytes(base.row(y), working.row(y), rowBytes, curves.final); });
        return;
    }
    const auto width = static_cast<std::size_t>(base.width());
    forEachRow(base.height(), progress, [&](std::int32_t y) {
        saturateRow(base.row(y), working.row(y), width, curves.saturation, parameters.brightnessOffset);
    });
}

// Uses a NullProgress, so the caller's sink sees no advances from the copy itself.
void copyRows(const Image& base, Image& working) {
    const std::size_t rowBytes = base.rowBytes();
    NullProgress quiet;
    forEachRow(base.height(), quiet, [&](std::int32_t y) { std::memcpy(working.row(y), base.row(y), rowBytes); });
}

// Runs the adjustment from `base` into `working`; base and working may be the same picture.
void adjust(const Image& base, Image& working, const BalanceSliders& sliders, ProgressSink& progress) {
    const BalanceParameters parameters = BalanceParameters::of(sliders);
    const bool neutral = parameters.neutral();
    // Neutral sliders give step 100 for their single advance. Otherwise the step is 100 / (height
    // + 1): one advance for the copy plus one per row, so height 99 gives step 1.
    progress.open(static_cast<float>(100.0 / (neutral ? 1 : base.height() + 1)));
    if (neutral) {
        // In place, the rows already hold the result.
        if (&base != &working) copyRows(base, working);
        progress.advance();
    } else {
        // The copy and the adjustment are one pass here; the copy's advance comes first.
        progress.advance();
        adjustRows(base, working, parameters, progress);
    }
    progress.close();
}

// Entry c is nearest((c - dark) x f) up to rounding, clamped to 0..255, and entry 0 stays 0. With
// dark 20 and bright 220, f = 1.275: c = 100 gives 102, and c = 10 goes negative and clamps to 0.
ByteMap channelStretchTable(CutLevels cuts) {
    const double f = stretchFactor(cuts);
    ByteMap table{};
    for (int c = 1; c < 256; ++c) {
        const std::int64_t value = roundHalfAway(c * ((1.0 - static_cast<double>(cuts.dark) / c) * f));
        table[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(value <= 0 ? 0 : value > 255 ? 255 : value);
    }
    return table;
}

}  // namespace

BalanceParameters BalanceParameters::of(const BalanceSliders& sliders) {
    BalanceParameters parameters;
    // lround rounds halves away from zero. Brightness 10 gives offset 30, and contrast 25 gives
    // 63.5, which becomes 64.
    parameters.brightnessOffset = static_cast<int>(std::lround(sliders.brightness / 50.0 * 150));
    parameters.contrastAmount = static_cast<int>(std::lround(sliders.contrast / 50.0 * 127));
    // Saturation -50, 0 and 50 give factors 0, 1 and 2. The value 1 is exact, which neutral()
    // relies on.
    parameters.saturationFactor = static_cast<float>((sliders.saturation + 50) / 50.0);
    // darkArea 33 gives 16.5, which becomes 17, and 100 gives 50.
    parameters.darkAreaAmount = static_cast<int>(std::lround(sliders.darkArea / 100.0 * 50));
    return parameters;
}

bool BalanceParameters::neutral() const {
    return brightnessOffset == 0 && contrastAmount == 0 && darkAreaAmount == 0 && saturationFactor == 1.0f;
}

// Entry i - 1 holds the curve's gain at point i. Up to i = 31 the gain is the flat (amount + 30) /
// 30. Above that, the curve output runs linearly from amount + 31 at i = 31 to 255 at i = 255 and
// is divided by i. Amount 30 gives gain 2 on the low part, and amount 0 gives 1 on both parts.
GainTable darkAreaGains(int amount) {
    GainTable gains{};
    for (int i = 1; i <= 256; ++i) {
        double gain;
        if (i <= 31) {
            gain = (static_cast<double>(i) / 30 * (amount + 30)) / i;
        } else {
            const int k = i - 31;
            gain = ((amount + 31) + static_cast<double>((255 - (amount + 31)) * k) / 224) / i;
        }
        gains[static_cast<std::size_t>(i - 1)] = static_cast<float>(gain);
    }
    return gains;
}

// A negative amount a maps point i to a + (255 - 2a) i / 255, so a = 50 squeezes the range into
// 50..205. A positive amount zeroes the low points and sets gain 2 at the top. In between, amount
// 50 at i = 81 gives (31 / 155 x 255) / 81 = 51 / 81.
GainTable contrastGains(int amount) {
    GainTable gains{};
    gains.fill(1.0f);
    if (amount < 0) {
        const int a = -amount;
        for (int i = 1; i <= 256; ++i)
            gains[static_cast<std::size_t>(i - 1)] =
                static_cast<float>((a + static_cast<double>((255 - 2 * a) * i) / 255) / i);
    } else if (amount > 0) {
        for (int i = 1; i <= 256; ++i) {
            double gain;
            if (i <= amount + 1)
                gain = 0.0;
            else if (i <= 256 - amount)
                gain = (static_cast<double>(i - amount) / (255 - 2 * amount) * 255) / i;
            else
                gain = 2.0;
            gains[static_cast<std::size_t>(i - 1)] = static_cast<float>(gain);
        }
    }
    return gains;
}

GainTable combinedGains(const BalanceParameters& parameters) {
    const bool dark = parameters.darkAreaAmount != 0;
    const bool contrast = parameters.contrastAmount != 0;
    if (dark && contrast) {
        const GainTable darkGains = darkAreaGains(parameters.darkAreaAmount);
        const GainTable contrastGain = contrastGains(parameters.contrastAmount);
        GainTable product{};
        for (std::size_t v = 0; v < 256; ++v)
            product[v] = static_cast<float>(static_cast<double>(darkGains[v]) * static_cast<double>(contrastGain[v]));
        return product;
    }
    if (dark) return darkAreaGains(parameters.darkAreaAmount);
    if (contrast) return contrastGains(parameters.contrastAmount);
    GainTable unity{};
    unity.fill(1.0f);
    return unity;
}

void rebalance(const Image& base, Image& working, const BalanceSliders& sliders, ProgressSink& progress) {
    // An empty base also empties the working picture, and the sink is not touched.
    if (base.empty()) {
        working.reset();
        return;
    }
    // The picture is reallocated only on a size change, so repeated releases reuse its buffer.
    if (working.width() != base.width() || working.height() != base.height())
        working = Image::allocate(base.width(), base.height());
    adjust(base, working, sliders, progress);
}

void applyManualBalance(Image& picture, const BalanceSliders& sliders, ProgressSink& progress) {
    if (picture.empty()) return;
    adjust(picture, picture, sliders, progress);
}

void stretchDistribution(Image& picture, Distribution distribution, CutLevels cuts, ProgressSink& progress) {
    if (picture.empty()) return;
    // Each branch below advances once per row, so the step is 100 / height.
    progress.open(static_cast<float>(100.0 / picture.height()));
    if (distribution == Distribution::Brightness) {
        stretchBrightness(picture, cuts, progress);
    } else if (cuts.dark == cuts.bright) {
        // Equal cuts leave nothing to stretch, because stretchFactor would divide by zero. The
        // advances still total the height, so the bar completes.
        for (std::int32_t y = 0; y < picture.height(); ++y) progress.advance();
    } else {
        const ByteMap table = channelStretchTable(cuts);
        // Subtracting Red gives channel 0, 1 or 2 for Red, Green or Blue, assuming these three
        // follow each other in Distribution.
        const std::size_t channel =
            static_cast<std::size_t>(distribution) - static_cast<std::size_t>(Distribution::Red);
        const auto width = static_cast<std::size_t>(picture.width());
        forEachRow(picture.height(), progress,
                   [&](std::int32_t y) { mapChannel(picture.row(y), width, channel, table); });
    }
    progress.close();
}

void adjustHistogram(Image& picture, Distribution distribution, ProgressSink& progress) {
    if (picture.empty()) return;
    // Uses cut levels freshly analysed from the picture itself, not dragged ones.
    stretchDistribution(picture, distribution, analyseHistogram(picture).cutLevelsOf(distribution), progress);
}

}  // namespace orvantix::enhance
