#include "enhance/noise/auto_noise_reduction.h"

#include <algorithm>

#include "enhance/common/float_image.h"
#include "enhance/common/row_wavefront.h"
#include "enhance/noise/auto_noise_pair.h"
#include "enhance/noise/auto_noise_progress.h"
#include "enhance/noise/auto_noise_span.h"
#include "enhance/noise/noise_constants.h"
#include "enhance/noise/range_filter_kernel.h"
#include "enhance/noise/stretch_levels.h"
#include "enhance/noise/stretch_to_bytes.h"
#include "parallel/row_bands.h"

namespace orvantix::enhance {

namespace auto_noise {

namespace {

// One row after another, each pixel from left to right.
void filterInRows(FloatImage& image, const Image& picture, const kernel::LevelPairTable& table, FilterSpan span,
                  ProgressSink& progress) {
    const std::int32_t width = picture.width();
    const auto bytesPerRow = static_cast<std::ptrdiff_t>(picture.rowBytes());
    const std::ptrdiff_t rowValues = static_cast<std::ptrdiff_t>(width) * 3;
    // A pixel reads the row above up to 3 columns ahead; its four-wide loads touch one value
    // more, so the row above stays one further column ahead and no lane ever reads a value
    // that another thread is writing.
    runRowWavefront(
        kFilterRadius, picture.height() - kFilterRadius, kFilterRadius, width - kFilterRadius, kFilterRadius + 1,
        [&](std::int32_t y, std::int32_t firstColumn, std::int32_t endColumn) {
            span(image.row(y), rowValues, picture.row(y), bytesPerRow, table, firstColumn, endColumn);
        },
        [&] { progress.advance(); });
}

// Two rows at a time: step x filters pixel x of the upper row and pixel x - kPairLag of the
// lower one. The first kPairLag steps have no lower pixel yet and the last kPairLag no upper
// one; those run one row at a time, as does a last row without a partner.
void filterInRowPairs(FloatImage& image, const Image& picture, const kernel::LevelPairTable& table,
                      ProgressSink& progress) {
    const kernel::PackedLevelPairs packed = kernel::packLevelPairs(table);
    const std::int32_t width = picture.width();
    const std::int32_t firstRow = kFilterRadius;
    const std::int32_t endRow = picture.height() - kFilterRadius;
    const std::int32_t firstColumn = kFilterRadius;
    const std::int32_t endColumn = width - kFilterRadius;
    if (endRow <= firstRow) return;
    const auto bytesPerRow = static_cast<std::ptrdiff_t>(picture.rowBytes());
    const std::ptrdiff_t rowValues = static_cast<std::ptrdiff_t>(width) * 3;
    const auto single = [&](std::int32_t y, std::int32_t first, std::int32_t end) {
        first = std::max(first, firstColumn);
        end = std::min(end, endColumn);
        if (first < end) filterSpanAvx2(image.row(y), rowValues, picture.row(y), bytesPerRow, table, first, end);
    };
    const auto rowsOf = [&](std::int32_t pair) { return std::min(2, endRow - (firstRow + 2 * pair)); };
    const std::int32_t pairs = (endRow - firstRow + 1) / 2;
    std::int32_t finished = 0;
    // A pair's upper row reads the lower row of the pair above up to 3 columns ahead (one value
    // more for four-wide loads), and that lower row runs kPairLag steps behind its own upper row.
    runRowWavefront(
        0, pairs, firstColumn, endColumn + kPairLag, kFilterRadius + 1 + kPairLag,
        [&](std::int32_t pair, std::int32_t firstStep, std::int32_t endStep) {
            const std::int32_t y = firstRow + 2 * pair;
            if (rowsOf(pair) == 1) {
                single(y, firstStep, endStep);
                return;
            }
            const std::int32_t pairedFrom = std::max(firstStep, firstColumn + kPairLag);
            const std::int32_t pairedTo = std::min(endStep, endColumn);
            single(y, firstStep, std::min(endStep, firstColumn + kPairLag));
            if (pairedFrom < pairedTo)
                filterRowPairAvx512(image.row(y), rowValues, picture.row(y), bytesPerRow, packed, pairedFrom, pairedTo);
            single(y + 1, std::max(firstStep, std::max(endColumn, firstColumn + kPairLag)) - kPairLag,
                   endStep - kPairLag);
        },
        [&] {
            for (std::int32_t row = 0; row < rowsOf(finished); ++row) progress.advance();
            ++finished;
        });
}

// The normalisation to 0..1 and the write-back to bytes in one step: the float image is not
// needed afterwards, so only the bytes are made.
void stretchToPicture(const FloatImage& image, Image& picture, float smallest, float largest) {
    const double low = smallest;
    const double span = static_cast<double>(largest) - low;
    const noise::StretchLevels levels(low, span);
    const std::size_t rowValues = static_cast<std::size_t>(image.width()) * 3;
    parallel::forEachRowBand(picture.height(), [&](std::int32_t first, std::int32_t end) {
        for (std::int32_t y = first; y < end; ++y)
            noise::stretchOnlyToBytes(image.row(y), picture.row(y), rowValues, low, span, levels);
    });
}

// The whole command around a filter pass `filter(image, picture, table, progress)`, which
// advances the progress once per filtered row.
template <typename Filter>
void reduceNoise(Image& picture, ProgressSink& progress, Filter filter) {
    progress.open(autoNoiseProgressStep(picture.height()));
    progress.advance();
    FloatImage image = scaledUnitFloatImage(picture, kAutoRangeScale);
    progress.advance();  // allocated
    progress.advance();  // filled
    progress.advance();  // the spatial weights are constants
    // The picture keeps its bytes until the write-back, so it tells the unfiltered levels.
    const kernel::LevelPairTable table = kernel::levelPairTable(kAutoRangeScale);
    filter(image, picture, table, progress);
    const auto [smallest, largest] = valueRange(image);
    progress.advance();
    if (largest != smallest) stretchToPicture(image, picture, smallest, largest);
    progress.close();
}

}  // namespace
}  // namespace auto_noise

void autoNoiseReductionOn(VectorPath path, Image& picture, ProgressSink& progress) {
    using namespace auto_noise;
    const auto inRows = [](FilterSpan span) {
        return [span](FloatImage& image, const Image& bytes, const kernel::LevelPairTable& table, ProgressSink& rows) {
            filterInRows(image, bytes, table, span, rows);
        };
    };
    switch (path) {
    case VectorPath::Avx512Vbmi:
    case VectorPath::Avx512: reduceNoise(picture, progress, filterInRowPairs); break;
    case VectorPath::Avx2: reduceNoise(picture, progress, inRows(filterSpanAvx2)); break;
    case VectorPath::Generic: reduceNoise(picture, progress, inRows(filterSpanGeneric)); break;
    }
}

void autoNoiseReduction(Image& picture, ProgressSink& progress) {
    autoNoiseReductionOn(fastestPathOf(kAutoNoisePaths), picture, progress);
}

}  // namespace orvantix::enhance
