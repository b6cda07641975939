#include "enhance/auto_noise_reduction.h"

#include "enhance/auto_noise_progress.h"
#include "enhance/auto_noise_span.h"
#include "enhance/float_image.h"
#include "enhance/noise_constants.h"
#include "enhance/range_filter_kernel.h"
#include "enhance/row_wavefront.h"

namespace orvantix::enhance {

void auto_noise::autoNoiseReductionWith(Image& picture, ProgressSink& progress, FilterSpan span) {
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
            span(image.row(y), rowValues, picture.row(y), bytesPerRow, table, firstColumn, endColumn);
        },
        [&] { progress.advance(); });
    const bool stretched = normaliseRange(image);
    progress.advance();
    if (stretched) writeUnitFloatImage(image, picture);
    progress.close();
}

void autoNoiseReduction(Image& picture, ProgressSink& progress) {
    auto_noise::autoNoiseReductionWith(picture, progress,
                                       auto_noise::hasAvx2Span() ? auto_noise::filterSpanAvx2
                                                                 : auto_noise::filterSpanBaseline);
}

}  // namespace orvantix::enhance
