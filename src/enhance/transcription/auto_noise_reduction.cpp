/*
 * Reduces noise by replacing each interior value with a weighted mean of its square neighbourhood.
 * A neighbour counts less the further its value lies from the centre, and each ring of the square
 * has its own constant weight. The picture becomes a float image, which is scaled, filtered in
 * place row by row, then stretched. It is written back only when normaliseRange reports true;
 * otherwise the picture stays as it was.
 */
#include "enhance/transcription/auto_noise_reduction.h"

#include <algorithm>
#include <cstdlib>

#include "enhance/common/float_image.h"
#include "enhance/noise/auto_noise_progress.h"
#include "enhance/noise/noise_constants.h"

namespace orvantix::enhance::transcription {

namespace {

float filteredValue(const FloatImage& image, int channel, std::int32_t x, std::int32_t y) {
    const float centre = image.at(channel, x, y);
    double weightSums[4] = {0.0, 0.0, 0.0, 0.0};
    double valueSums[4] = {0.0, 0.0, 0.0, 0.0};
    for (int dy = -kFilterRadius; dy <= kFilterRadius; ++dy) {
        for (int dx = -kFilterRadius; dx <= kFilterRadius; ++dx) {
            const float neighbour = image.at(channel, x + dx, y + dy);
            const double difference = static_cast<double>(neighbour) - static_cast<double>(centre);
            // A neighbour equal to the centre weighs 1 and one differing by 1 weighs 0.5; weight
            // and weighted value are rounded to single precision before entering the double sums.
            const float weight = static_cast<float>(1.0 / (1.0 + difference * difference));
            const float weighted = static_cast<float>(static_cast<double>(neighbour) * static_cast<double>(weight));
            // The ring is the Chebyshev distance from the centre, so the four sums require
            // kFilterRadius to be at most 3.
            const int ring = std::max(std::abs(dx), std::abs(dy));
            weightSums[ring] += weight;
            valueSums[ring] += weighted;
        }
    }
    double numerator = 0.0;
    double denominator = 0.0;
    for (int ring = 0; ring < 4; ++ring) {
        numerator += static_cast<double>(kAutoRingWeights[ring]) * valueSums[ring];
        denominator += static_cast<double>(kAutoRingWeights[ring]) * weightSums[ring];
    }
    return static_cast<float>(numerator / denominator);
}

}  // namespace

void autoNoiseReduction(Image& picture, ProgressSink& progress) {
    const std::int32_t width = picture.width();
    const std::int32_t height = picture.height();
    progress.open(autoNoiseProgressStep(height));
    progress.advance();
    FloatImage image = unitFloatImage(picture);
    progress.advance();  // allocated
    progress.advance();  // filled
    progress.advance();  // the spatial weights are constants
    scaleValues(image, kAutoRangeScale);
    // Pixels within kFilterRadius of an edge keep their scaled values. Rows above and columns to
    // the left have already been replaced, so later pixels see filtered neighbours.
    for (std::int32_t y = kFilterRadius; y < height - kFilterRadius; ++y) {
        for (std::int32_t x = kFilterRadius; x < width - kFilterRadius; ++x)
            for (int channel = 0; channel < 3; ++channel) image.at(channel, x, y) = filteredValue(image, channel, x, y);
        progress.advance();
    }
    const bool stretched = normaliseRange(image);
    progress.advance();
    if (stretched) writeUnitFloatImage(image, picture);
    progress.close();
}

}  // namespace orvantix::enhance::transcription
