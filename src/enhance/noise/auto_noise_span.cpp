/*
 * Runs the Generic path of the auto filter over one span of a row, left to right. For each pixel,
 * ringSumsInPlace returns per-ring sums of weights and weighted values; these are scaled by
 * kAutoRingWeights and divided into a mean that is written back over the pixel. Pixels further
 * right then read it as an already filtered neighbour.
 */
#include "enhance/noise/auto_noise_span.h"

#include "enhance/noise/noise_constants.h"

namespace orvantix::enhance::auto_noise {

using kernel::Double4;

void filterSpanGeneric(float* rowStart, std::ptrdiff_t rowValues, const std::uint8_t* rowBytes,
                       std::ptrdiff_t bytesPerRow, const kernel::LevelPairTable& table, std::int32_t firstColumn,
                       std::int32_t endColumn) {
    // The ring weights are spread into vectors once per span rather than per pixel, one copy per
    // lane, so each channel's lane meets the same weight.
    Double4 ringWeights[4];
    for (int ring = 0; ring < 4; ++ring) {
        const double weight = kAutoRingWeights[ring];
        ringWeights[ring] = Double4{weight, weight, weight, weight};
    }
    for (std::int32_t x = firstColumn; x < endColumn; ++x) {
        float* centre = rowStart + 3 * static_cast<std::ptrdiff_t>(x);
        const kernel::RingSums sums = kernel::ringSumsInPlace(
            centre, rowValues, rowBytes + 3 * static_cast<std::ptrdiff_t>(x), bytesPerRow, table);
        Double4 numerator = {0.0, 0.0, 0.0, 0.0};
        Double4 denominator = {0.0, 0.0, 0.0, 0.0};
        for (int ring = 0; ring < 4; ++ring) {
            numerator += ringWeights[ring] * sums.values[ring];
            denominator += ringWeights[ring] * sums.weights[ring];
        }
        kernel::storePixel(centre, numerator / denominator);
    }
}

}  // namespace orvantix::enhance::auto_noise
