/*
 * Builds histograms by walking pixels in buffer order. Fraction histograms accumulate a rounded
 * increment. analyseHistogram counts occurrences in single precision for every distribution in one
 * walk, scales each to plot heights of at most 127, and takes cut levels from a separate fraction
 * histogram per distribution.
 */
#include "enhance/transcription/histogram.h"

#include <cmath>

namespace orvantix::enhance::transcription {
namespace {

int valueOf(const std::uint8_t* pixel, Distribution distribution) {
    switch (distribution) {
    case Distribution::Brightness: return static_cast<int>(std::lround((pixel[0] + pixel[1] + pixel[2]) / 3.0));
    case Distribution::Red: return pixel[0];
    case Distribution::Green: return pixel[1];
    case Distribution::Blue: return pixel[2];
    }
    return 0;
}

}  // namespace

std::array<float, 256> fractionHistogram(const Image& image, Distribution distribution) {
    const float increment = static_cast<float>(1.0 / (static_cast<double>(image.width()) * image.height()));
    std::array<float, 256> bins{};
    for (std::int32_t y = 0; y < image.height(); ++y)
        for (std::int32_t x = 0; x < image.width(); ++x) {
            float& bin = bins[static_cast<std::size_t>(valueOf(image.pixel(x, y), distribution))];
            // Each addition is done in double and rounded back to float, so the bins depend on
            // pixel order and their total need not be exactly 1.
            bin = static_cast<float>(static_cast<double>(bin) + static_cast<double>(increment));
        }
    return bins;
}

HistogramAnalysis analyseHistogram(const Image& image) {
    std::array<std::array<float, 256>, kDistributionCount> counts{};
    for (std::int32_t y = 0; y < image.height(); ++y)
        for (std::int32_t x = 0; x < image.width(); ++x)
            for (std::size_t d = 0; d < kDistributionCount; ++d) {
                float& count = counts[d][static_cast<std::size_t>(valueOf(image.pixel(x, y), Distribution(d)))];
                count = count + 1.0f;
            }
    HistogramAnalysis analysis;
    for (std::size_t d = 0; d < kDistributionCount; ++d) {
        float fullest = counts[d][0];
        for (std::size_t v = 1; v < 256; ++v)
            if (counts[d][v] > fullest) fullest = counts[d][v];
        for (std::size_t v = 0; v < 256; ++v)
            analysis.heights[d][v] = static_cast<std::int16_t>(
                std::lround(static_cast<double>(counts[d][v]) * 127.0 / static_cast<double>(fullest)));
    }
    for (Distribution d : {Distribution::Brightness, Distribution::Green, Distribution::Red, Distribution::Blue})
        analysis.cutLevelsOf(d) = cutLevelsOfFractions(fractionHistogram(image, d));
    return analysis;
}

}  // namespace orvantix::enhance::transcription
