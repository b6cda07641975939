/*
 * Stretches brightness between two cut levels taken from the image's own brightness fraction
 * histogram, scaling all three channels of a pixel by one factor so their ratios hold until
 * clamping. autoBalance opens progress for height + 2 steps: one before and one after the
 * histogram, then one per row in stretchBrightness.
 */
#include "enhance/transcription/auto_balance.h"

#include "enhance/histogram/histogram.h"
#include "enhance/transcription/histogram.h"

#include <cmath>

namespace orvantix::enhance::transcription {

void stretchBrightness(Image& image, CutLevels cuts, ProgressSink& progress) {
    const auto f = static_cast<float>(255.0 / (cuts.bright - cuts.dark));
    for (std::int32_t y = 0; y < image.height(); ++y) {
        for (std::int32_t x = 0; x < image.width() && cuts.dark != cuts.bright; ++x) {
            std::uint8_t* pixel = image.pixel(x, y);
            const int s = pixel[0] + pixel[1] + pixel[2];
            if (s == 0) continue;
            // k is (1 - dark / mean) x f, so a grey pixel maps to (c - dark) x f: with cuts 10 and
            // 200, f = 255 / 190 and (30, 30, 30) becomes 27 in each channel.
            const auto k = static_cast<float>((1.0 - 3.0 * cuts.dark / s) * static_cast<double>(f));
            for (int channel = 0; channel < 3; ++channel) {
                const long value = std::lround(pixel[channel] * static_cast<double>(k));
                pixel[channel] = static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
            }
        }
        progress.advance();
    }
}

void autoBalance(Image& image, ProgressSink& progress) {
    if (image.empty()) return;
    progress.open(static_cast<float>(100.0 / (image.height() + 2)));
    progress.advance();
    const CutLevels cuts = cutLevelsOfFractions(fractionHistogram(image, Distribution::Brightness));
    progress.advance();
    stretchBrightness(image, cuts, progress);
    progress.close();
}

}  // namespace orvantix::enhance::transcription
