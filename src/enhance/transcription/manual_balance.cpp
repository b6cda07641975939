/*
 * Applies the Manual Balance sliders to a fresh copy of the base image, and stretches one
 * distribution between cut levels. Each pixel goes through gain, saturation, brightness offset and
 * a final clamp in that order, and a step is skipped when its parameter is neutral. A wholly
 * neutral set only copies, using a single progress step. stretchDistribution opens one step per
 * row and hands brightness to stretchBrightness.
 */
#include "enhance/transcription/manual_balance.h"

#include "enhance/transcription/auto_balance.h"

#include <cmath>
#include <cstdlib>

namespace orvantix::enhance::transcription {
namespace {

void adjustPixel(std::uint8_t* pixel, const BalanceParameters& p, const GainTable& combined) {
    double channel[3] = {static_cast<double>(pixel[0]), static_cast<double>(pixel[1]), static_cast<double>(pixel[2])};
    if (p.contrastAmount != 0 || p.darkAreaAmount != 0)
        for (int i = 0; i < 3; ++i) channel[i] = channel[i] * static_cast<double>(combined[pixel[i]]);
    if (p.saturationFactor != 1.0f) {
        const double sum0 = std::trunc(channel[0] + channel[1] + channel[2]);
        float scaled[3];
        for (int i = 0; i < 3; ++i)
            scaled[i] = static_cast<float>(channel[i] * static_cast<double>(p.saturationFactor));
        // The scaled channels are shifted by equal thirds of the shortfall against the truncated
        // original sum, for as long as that shortfall keeps shrinking. For example, (100, 50, 30)
        // at factor 1.5 gives (150, 75, 45) and d = -90; one shift of -30 yields (120, 45, 15)
        // with d = 0.
        long d = static_cast<long>(sum0) - std::lround(static_cast<double>(scaled[0]) + static_cast<double>(scaled[1]) +
                                                       static_cast<double>(scaled[2]));
        for (;;) {
            float candidate[3];
            for (int i = 0; i < 3; ++i) candidate[i] = static_cast<float>(static_cast<double>(scaled[i]) + d / 3.0);
            const long next = static_cast<long>(sum0) -
                              std::lround(static_cast<double>(candidate[0]) + static_cast<double>(candidate[1]) +
                                          static_cast<double>(candidate[2]));
            // |d| strictly decreases with every accepted shift, so the loop ends.
            if (std::labs(next) >= std::labs(d)) break;
            for (int i = 0; i < 3; ++i) scaled[i] = candidate[i];
            d = next;
        }
        for (int i = 0; i < 3; ++i) channel[i] = scaled[i];
    }
    if (p.brightnessOffset != 0)
        for (double& c : channel) c = c + p.brightnessOffset;
    for (int i = 0; i < 3; ++i)
        pixel[i] = channel[i] <= 0 ? 0 : channel[i] > 255 ? 255 : static_cast<std::uint8_t>(std::trunc(channel[i]));
}

}  // namespace

void rebalance(const Image& base, Image& working, const BalanceSliders& sliders, ProgressSink& progress) {
    const BalanceParameters p = BalanceParameters::of(sliders);
    const GainTable combined = combinedGains(p);
    const bool neutral = p.neutral();
    progress.open(static_cast<float>(100.0 / (neutral ? 1 : base.height() + 1)));
    // The working image is always rebuilt from base, so slider settings never compound across
    // calls.
    working = base.copy();
    progress.advance();
    if (!neutral) {
        for (std::int32_t y = 0; y < working.height(); ++y) {
            for (std::int32_t x = 0; x < working.width(); ++x) adjustPixel(working.pixel(x, y), p, combined);
            progress.advance();
        }
    }
    progress.close();
}

void stretchDistribution(Image& picture, Distribution distribution, CutLevels cuts, ProgressSink& progress) {
    progress.open(static_cast<float>(100.0 / picture.height()));
    if (distribution == Distribution::Brightness) {
        transcription::stretchBrightness(picture, cuts, progress);
        progress.close();
        return;
    }
    const auto f = static_cast<float>(255.0 / (cuts.bright - cuts.dark));
    // This relies on Red, Green and Blue being consecutive enumerators in that order, with red
    // mapping to channel 0.
    const int channel = static_cast<int>(distribution) - static_cast<int>(Distribution::Red);
    for (std::int32_t y = 0; y < picture.height(); ++y) {
        for (std::int32_t x = 0; x < picture.width() && cuts.dark != cuts.bright; ++x) {
            std::uint8_t& c = picture.pixel(x, y)[channel];
            if (c == 0) continue;
            // (1 - dark / c) x c is c - dark, so cuts 10 and 200 turn 100 into 121. Zero bytes are
            // skipped, and values at or below dark become 0.
            const long value = std::lround(c * ((1.0 - static_cast<double>(cuts.dark) / c) * static_cast<double>(f)));
            c = static_cast<std::uint8_t>(value <= 0 ? 0 : value > 255 ? 255 : value);
        }
        progress.advance();
    }
    progress.close();
}

}  // namespace orvantix::enhance::transcription
