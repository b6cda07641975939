/*
 * Runs manual noise reduction on one picture. It keeps a float copy of the picture on the v / 255
 * scale and an untouched backup. It precomputes interior ring sums once. On each slider release it
 * filters the interior with Gaussian ring weights, stretches all values to fill 0..1 and writes
 * bytes back into the picture. The ring sums must exist before compute runs; releaseSlider
 * precomputes silently when needed and skips a position already computed. cancel copies the backup
 * into both the float image and the picture.
 */
#include "enhance/manual_noise_session.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "enhance/manual_noise_progress.h"
#include "enhance/noise_constants.h"
#include "enhance/parallel_rows.h"
#include "enhance/range_filter_kernel.h"

namespace orvantix::enhance {

namespace {

// There are three rings, and each holds three channel weights followed by three channel values.
// Ring r starts at 6(r-1) and its values start at 6(r-1)+3, which is how compute reads them.
constexpr std::size_t kSumsPerPixel = 18;

// Runs `rowWork(y)` for rows [firstRow, endRow) on every core and advances `progress` once per
// finished row of [countedFirst, countedEnd), always from the calling thread.
template <typename RowWork>
void forRowsWithProgress(std::int32_t firstRow, std::int32_t endRow, std::int32_t countedFirst,
                         std::int32_t countedEnd, ProgressSink& progress, RowWork rowWork) {
    // progress is only ever called from this thread.
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<std::int32_t> finished{0};
    std::int32_t reported = 0;
    parallelRows(
        endRow - firstRow,
        [&](std::int32_t first, std::int32_t end) {
            const bool onCaller = std::this_thread::get_id() == caller;
            for (std::int32_t y = firstRow + first; y < firstRow + end; ++y) {
                rowWork(y);
                // Rows outside [countedFirst, countedEnd) are still processed but never counted.
                // In compute this leaves the border rows out of the bar.
                if (y < countedFirst || y >= countedEnd) continue;
                const std::int32_t total = finished.fetch_add(1, std::memory_order_relaxed) + 1;
                // Other threads only bump the counter. When the caller finishes a row, it catches
                // up with every row finished so far.
                if (onCaller)
                    for (; reported < total; ++reported) progress.advance();
            }
        },
        16);
    // Once all rows are done, the remaining advances happen here. The total is then exactly
    // countedEnd - countedFirst, or 0 for an empty range; for example, [3, 7) gives four advances.
    for (; reported < std::max(0, countedEnd - countedFirst); ++reported) progress.advance();
}

__attribute__((target_clones("avx2", "default"))) void ringSumsOfSpan(const float* rowStart, std::ptrdiff_t rowValues,
                                                                      std::int32_t firstColumn, std::int32_t endColumn,
                                                                      float* out) {
    for (std::int32_t x = firstColumn; x < endColumn; ++x, out += kSumsPerPixel) {
        // These are ring sums of float values, with rowValues floats between rows.
        const kernel::RingSums sums = kernel::ringSums(rowStart + 3 * static_cast<std::ptrdiff_t>(x), rowValues);
        for (int ring = 1; ring < 4; ++ring) {
            kernel::storePixel(out + 6 * (ring - 1), sums.weights[ring]);
            kernel::storePixel(out + 6 * (ring - 1) + 3, sums.values[ring]);
        }
    }
}

struct Range {
    float smallest;
    float largest;
};

// A NaN fails both comparisons and leaves the bounds unchanged.
void widen(Range& range, float value) {
    if (value < range.smallest) range.smallest = value;
    if (range.largest < value) range.largest = value;
}

float scaled(float value) { return static_cast<float>(static_cast<double>(value) * kManualRangeScale); }

}  // namespace

// m_backup is copied from m_image, so it needs m_image to be constructed first; their declaration
// order decides this. The picture is held by reference and is written by compute and cancel.
ManualNoiseSession::ManualNoiseSession(Image& picture)
    : m_picture(picture), m_image(unitFloatImage(picture)), m_backup(m_image.copy()) {}

ManualNoiseSession::~ManualNoiseSession() = default;

void ManualNoiseSession::precompute(ProgressSink& progress) {
    // The flag is set before the work. Any later call, including the silent one from
    // releaseSlider, returns at once.
    if (m_precomputed) return;
    m_precomputed = true;
    const std::int32_t width = m_image.width();
    const std::int32_t height = m_image.height();
    progress.open(manualNoisePrecomputeStep(height));
    const std::int32_t interiorWidth = std::max(0, width - 2 * kFilterRadius);
    const std::int32_t interiorHeight = std::max(0, height - 2 * kFilterRadius);
    // One block of interiorWidth × interiorHeight × 18 floats. Row y starts at (y - kFilterRadius)
    // × interiorWidth × 18. The extra float keeps the block non-empty when the interior is empty.
    m_ringSums.reset(new float[static_cast<std::size_t>(interiorWidth) * static_cast<std::size_t>(interiorHeight) *
                                   kSumsPerPixel +
                               1]);
    // The ring sums are taken on the filter's scale, the same scale compute filters on.
    scaleValues(m_image, kManualRangeScale);
    const std::ptrdiff_t rowValues = static_cast<std::ptrdiff_t>(width) * 3;
    // Only interior rows are processed, and each one advances the bar.
    forRowsWithProgress(kFilterRadius, height - kFilterRadius, kFilterRadius, height - kFilterRadius, progress,
                        [&](std::int32_t y) {
        float* out = m_ringSums.get() + static_cast<std::size_t>(y - kFilterRadius) *
                                            static_cast<std::size_t>(interiorWidth) * kSumsPerPixel;
        ringSumsOfSpan(m_image.row(y), rowValues, kFilterRadius, width - kFilterRadius, out);
    });
    // Back to the v / 255 scale (the round trip through the product may move a value by one
    // unit in the last place; later computations start from these values).
    divideValues(m_image, kManualRangeScale);
    progress.close();
}

bool ManualNoiseSession::releaseSlider(int position, ProgressSink& progress) {
    // The position is recorded even when nothing is recomputed. The result says whether the
    // picture changed.
    m_sliderPosition = position;
    if (position == m_lastComputedPosition) return false;
    if (!m_precomputed) {
        NullProgress silent;
        // This precompute is silent, so the caller's bar shows only the computation.
        precompute(silent);
    }
    m_lastComputedPosition = position;
    compute(position, progress);
    return true;
}

void ManualNoiseSession::compute(int position, ProgressSink& progress) {
    const std::int32_t width = m_image.width();
    const std::int32_t height = m_image.height();
    // The advances are one before the pass, one per interior row during it and two at the end.
    progress.open(manualNoiseComputeStep(height));

    const double spatialScale = manualNoiseSpatialScale(position);
    double ringWeights[4] = {1.0, 0.0, 0.0, 0.0};
    for (int ring = 1; ring < 4; ++ring) {
        const double relative = ring / spatialScale;
        // Each weight is the Gaussian of ring distance over the spatial scale, rounded to float.
        // Position 0 gives scale 1 and weights of about 0.607, 0.135 and 0.011. Position 100 gives
        // scale 6 and g1 of about 0.986, so higher positions give outer rings more weight.
        ringWeights[ring] = static_cast<float>(std::exp(-0.5 * (relative * relative)));
    }

    // One pass scales the frame (it keeps the float image's values, on the filter's scale),
    // filters the interior from the ring sums and finds the range for the stretch.
    const std::int32_t interiorWidth = std::max(0, width - 2 * kFilterRadius);
    const float infinity = std::numeric_limits<float>::infinity();
    // The range starts empty at infinity and -infinity, so the first value sets both bounds.
    Range range{infinity, -infinity};
    std::mutex combine;
    progress.advance();
    forRowsWithProgress(0, height, kFilterRadius, height - kFilterRadius, progress, [&](std::int32_t y) {
        Range rowRange{infinity, -infinity};
        float* values = m_image.row(y);
        // For border rows, or when there are no interior columns, interiorBegin and interiorEnd
        // both equal 3 × width. The first loop then scales the whole row.
        const bool interiorRow = y >= kFilterRadius && y < height - kFilterRadius && interiorWidth > 0;
        const std::size_t interiorBegin = interiorRow ? 3 * kFilterRadius : 3 * static_cast<std::size_t>(width);
        const std::size_t interiorEnd = interiorRow ? 3 * static_cast<std::size_t>(width - kFilterRadius) : interiorBegin;
        for (std::size_t i = 0; i < interiorBegin; ++i) widen(rowRange, values[i] = scaled(values[i]));
        if (interiorRow) {
            // Centres are read from m_backup, not m_image. After an earlier compute, m_image holds
            // stretched values. Interior results therefore depend only on the backup and the ring
            // sums.
            const float* centres = m_backup.row(y);
            const float* sums = m_ringSums.get() + static_cast<std::size_t>(y - kFilterRadius) *
                                                       static_cast<std::size_t>(interiorWidth) * kSumsPerPixel;
            for (std::size_t i = interiorBegin; i < interiorEnd; i += 3, sums += kSumsPerPixel) {
                for (std::size_t channel = 0; channel < 3; ++channel) {
                    double numerator = scaled(centres[i + channel]);
                    double denominator = 1.0;
                    for (int ring = 1; ring < 4; ++ring) {
                        numerator += ringWeights[ring] * sums[6 * (ring - 1) + 3 + channel];
                        denominator += ringWeights[ring] * sums[6 * (ring - 1) + channel];
                    }
                    // Each channel is (V0 + Σ g V) / (1 + Σ g W), accumulated in double and
                    // rounded to float once.
                    widen(rowRange, values[i + channel] = static_cast<float>(numerator / denominator));
                }
            }
        }
        for (std::size_t i = interiorEnd; i < 3 * static_cast<std::size_t>(width); ++i)
            widen(rowRange, values[i] = scaled(values[i]));
        // Each row merges its own range under the lock once, not once per value.
        const std::lock_guard<std::mutex> lock(combine);
        widen(range, rowRange.smallest);
        widen(range, rowRange.largest);
    });

    // A constant frame, such as one plain grey, would give a zero span, so it is not stretched.
    if (range.largest == range.smallest) {
        // Nothing to stretch: the float image goes back to its own scale and the picture stays.
        divideValues(m_image, kManualRangeScale);
        // Two advances, the same count as the stretch path, so the bar ends at the same place.
        progress.advance();
        progress.advance();
        progress.close();
        return;
    }
    const double low = range.smallest;
    const double span = static_cast<double>(range.largest) - low;
    const std::size_t rowValues = static_cast<std::size_t>(width) * 3;
    parallelRows(height, [&](std::int32_t first, std::int32_t end) {
        for (std::int32_t y = first; y < end; ++y) {
            float* values = m_image.row(y);
            std::uint8_t* bytes = m_picture.row(y);
            for (std::size_t i = 0; i < rowValues; ++i) {
                // For example, with low 0.2 and span 0.6, v 0.5 becomes 0.5 and then 127.5, and
                // lround gives 128. v 0.2 gives 0 and v 0.8 gives 255.
                float stretched = static_cast<float>((static_cast<double>(values[i]) - low) / span);
                stretched = std::clamp(stretched, 0.0f, 1.0f);
                // The float image keeps the stretched 0..1 values, and the next compute's border
                // values start from them.
                values[i] = stretched;
                // The picture row is indexed by the same 3 × width positions, one byte per
                // channel.
                bytes[i] = static_cast<std::uint8_t>(std::lround(static_cast<double>(stretched) * 255.0));
            }
        }
    });
    progress.advance();  // stretched
    progress.advance();  // handed to the picture
    progress.close();
}

void ManualNoiseSession::cancel() {
    // The backup replaces the float image before it is written to the picture, which undoes every
    // computation.
    m_image.assign(m_backup);
    writeUnitFloatImage(m_image, m_picture);
}

}  // namespace orvantix::enhance
