#include "enhance/auto_noise_reduction.h"

#include "enhance/auto_noise_progress.h"
#include "enhance/float_image.h"
#include "enhance/noise_constants.h"
#include "enhance/range_filter_kernel.h"
#include "enhance/row_wavefront.h"

namespace orvantix::enhance {

namespace {

using kernel::Double4;

// One call per span keeps the vector width choice out of the pixel loop; the AVX2 and baseline
// clones give identical results.
__attribute__((target_clones("avx2", "default"))) void filterSpan(float* rowStart, std::ptrdiff_t rowValues,
                                                                  const std::uint8_t* rowBytes,
                                                                  std::ptrdiff_t bytesPerRow,
                                                                  const kernel::LevelPairTable& table,
                                                                  std::int32_t firstColumn, std::int32_t endColumn) {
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
    // The picture keeps its bytes until the write-back, so it tells the unfiltered levels.
    const kernel::LevelPairTable table = kernel::levelPairTable(kAutoRangeScale);
    const auto bytesPerRow = static_cast<std::ptrdiff_t>(picture.rowBytes());
    const std::ptrdiff_t rowValues = static_cast<std::ptrdiff_t>(width) * 3;
    // A pixel reads the row above up to 3 columns ahead; its four-wide loads touch one value
    // more, so the row above stays one further column ahead and no lane ever reads a value
    // that another thread is writing.
    runRowWavefront(
        kFilterRadius, height - kFilterRadius, kFilterRadius, width - kFilterRadius, kFilterRadius + 1,
        [&](std::int32_t y, std::int32_t firstColumn, std::int32_t endColumn) {
            filterSpan(image.row(y), rowValues, picture.row(y), bytesPerRow, table, firstColumn, endColumn);
        },
        [&] { progress.advance(); });
    const bool stretched = normaliseRange(image);
    progress.advance();
    if (stretched) writeUnitFloatImage(image, picture);
    progress.close();
}

}  // namespace orvantix::enhance
