/*
 * Splits the edge-aware neighbourhood filter into a precomputation and a cheap recombination.
 * precompute gathers, for each interior pixel and channel, the weight sums and weighted-value sums
 * of each ring over the unfiltered scaled image. compute then mixes those sums with ring weights
 * chosen from the slider position. compute needs precompute to have run on the same object. The
 * float image returns to its unit scale after precompute, and after any compute that does not
 * write the picture.
 */
#include "enhance/transcription/manual_noise_reduction.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "enhance/noise/manual_noise_parameters.h"
#include "enhance/noise/noise_constants.h"

namespace orvantix::enhance::transcription {

ManualNoiseReduction::ManualNoiseReduction(Image& picture) : m_picture(picture), m_image(unitFloatImage(picture)) {}

float& ManualNoiseReduction::plane(int channel, int member, std::int32_t x, std::int32_t y) {
    // The plane index is channel x 8 + member, and pixels are addressed by their image
    // coordinates, so entries left of or above kFilterRadius are never written and stay 0.
    return m_planes[static_cast<std::size_t>(channel * 8 + member)]
                   [static_cast<std::size_t>(y) * static_cast<std::size_t>(m_planeWidth) + static_cast<std::size_t>(x)];
}

void ManualNoiseReduction::precompute() {
    const std::int32_t width = m_image.width();
    const std::int32_t height = m_image.height();
    m_planeWidth = std::max(0, width - 3);
    const std::size_t planeSize =
        static_cast<std::size_t>(m_planeWidth) * static_cast<std::size_t>(std::max(0, height - 3));
    m_planes.assign(24, std::vector<float>(planeSize, 0.0f));
    scaleValues(m_image, kManualRangeScale);
    for (std::int32_t y = kFilterRadius; y < height - kFilterRadius; ++y) {
        for (std::int32_t x = kFilterRadius; x < width - kFilterRadius; ++x) {
            for (int channel = 0; channel < 3; ++channel) {
                const float centre = m_image.at(channel, x, y);
                double weightSums[4] = {0.0, 0.0, 0.0, 0.0};
                double valueSums[4] = {0.0, 0.0, 0.0, 0.0};
                for (int dy = -kFilterRadius; dy <= kFilterRadius; ++dy) {
                    for (int dx = -kFilterRadius; dx <= kFilterRadius; ++dx) {
                        // Unlike the auto filter, nothing is written to the image here, so every
                        // neighbourhood sees unfiltered values.
                        const float neighbour = m_image.at(channel, x + dx, y + dy);
                        const double difference = static_cast<double>(neighbour) - static_cast<double>(centre);
                        const float weight = static_cast<float>(1.0 / (difference * difference + 1.0));
                        const float weighted =
                            static_cast<float>(static_cast<double>(neighbour) * static_cast<double>(weight));
                        const int ring = std::max(std::abs(dx), std::abs(dy));
                        weightSums[ring] += weight;
                        valueSums[ring] += weighted;
                    }
                }
                // Ring 0 holds only the centre, whose difference is 0, so its sums are stored
                // exactly as weight 1 and value centre.
                plane(channel, 0, x, y) = 1.0f;
                plane(channel, 1, x, y) = centre;
                for (int ring = 1; ring < 4; ++ring) {
                    plane(channel, 2 * ring, x, y) = static_cast<float>(weightSums[ring]);
                    plane(channel, 2 * ring + 1, x, y) = static_cast<float>(valueSums[ring]);
                }
            }
        }
    }
    divideValues(m_image, kManualRangeScale);
}

void ManualNoiseReduction::compute(int position) {
    const std::int32_t width = m_image.width();
    const std::int32_t height = m_image.height();
    scaleValues(m_image, kManualRangeScale);
    const std::array<double, 4> ringWeights = manualNoiseRingWeights(position);
    for (std::int32_t y = kFilterRadius; y < height - kFilterRadius; ++y) {
        for (std::int32_t x = kFilterRadius; x < width - kFilterRadius; ++x) {
            for (int channel = 0; channel < 3; ++channel) {
                // Ring 0 enters unweighted: with all ring weights 0 the result is V0 / W0, which
                // is the centre itself.
                double numerator = plane(channel, 1, x, y);
                double denominator = plane(channel, 0, x, y);
                for (int ring = 1; ring < 4; ++ring) {
                    numerator += ringWeights[static_cast<std::size_t>(ring)] * plane(channel, 2 * ring + 1, x, y);
                    denominator += ringWeights[static_cast<std::size_t>(ring)] * plane(channel, 2 * ring, x, y);
                }
                // Writing in place does no harm here, because every input is read from the planes.
                m_image.at(channel, x, y) = static_cast<float>(numerator / denominator);
            }
        }
    }
    if (normaliseRange(m_image))
        writeUnitFloatImage(m_image, m_picture);
    else
        divideValues(m_image, kManualRangeScale);
}

}  // namespace orvantix::enhance::transcription
