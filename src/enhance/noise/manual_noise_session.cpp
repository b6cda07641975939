#include "enhance/noise/manual_noise_session.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "enhance/noise/manual_noise_filter.h"
#include "enhance/noise/manual_noise_parameters.h"
#include "enhance/noise/noise_constants.h"
#include "enhance/noise/stretch_to_bytes.h"
#include "parallel/row_bands.h"

namespace orvantix::enhance {

namespace {

constexpr std::size_t kPlanesPerRow = 6;

// Runs `rowWork(y)` for rows [firstRow, endRow) on every core and advances `progress` once per
// finished row of [countedFirst, countedEnd), always from the calling thread.
template <typename RowWork>
void forRowsWithProgress(std::int32_t firstRow, std::int32_t endRow, std::int32_t countedFirst, std::int32_t countedEnd,
                         ProgressSink& progress, RowWork rowWork) {
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<std::int32_t> finished{0};
    std::int32_t reported = 0;
    parallel::forEachRowBand(
        endRow - firstRow,
        [&](std::int32_t first, std::int32_t end) {
            const bool onCaller = std::this_thread::get_id() == caller;
            for (std::int32_t y = firstRow + first; y < firstRow + end; ++y) {
                rowWork(y);
                if (y < countedFirst || y >= countedEnd) continue;
                const std::int32_t total = finished.fetch_add(1, std::memory_order_relaxed) + 1;
                if (onCaller)
                    for (; reported < total; ++reported) progress.advance();
            }
        },
        16);
    for (; reported < std::max(0, countedEnd - countedFirst); ++reported) progress.advance();
}

}  // namespace

ManualNoiseSession::ManualNoiseSession(Image& picture)
    : m_picture(picture), m_image(unitFloatImage(picture)), m_original(picture.copy()) {}

ManualNoiseSession::~ManualNoiseSession() = default;

void ManualNoiseSession::precompute(ProgressSink& progress) {
    if (m_precomputed) return;
    const std::int32_t width = m_image.width();
    const std::int32_t height = m_image.height();
    const std::int32_t interiorWidth = std::max(0, width - 2 * kFilterRadius);
    const std::int32_t interiorHeight = std::max(0, height - 2 * kFilterRadius);
    m_planeValues = 3 * static_cast<std::size_t>(interiorWidth);
    // Marked done only once the memory is there: a failed allocation leaves the session as it was.
    m_ringSums.reset(new float[kPlanesPerRow * m_planeValues * static_cast<std::size_t>(interiorHeight) + 1]);
    m_precomputed = true;
    progress.open(manualNoisePrecomputeStep(height));
    // Every neighbour is still one of the 256 levels of the unchanged picture.
    const kernel::LevelPairTable table = kernel::levelPairTable(kManualRangeScale);
    const VectorPath path = fastestPathOf(manual_noise::kRingSumsPaths);
    const kernel::PackedLevelPairs pairs =
        path == VectorPath::Avx512 ? kernel::packLevelPairs(table) : kernel::PackedLevelPairs{};
    const auto rowBytes = static_cast<std::ptrdiff_t>(m_picture.rowBytes());
    forRowsWithProgress(kFilterRadius, height - kFilterRadius, kFilterRadius, height - kFilterRadius, progress,
                        [&](std::int32_t y) {
                            manual_noise::ringSumsOfRowOn(path, m_picture.row(y), rowBytes, table, pairs, kFilterRadius,
                                                          width - kFilterRadius, ringSumsOfRow(y), m_planeValues);
                        });
    // The float image goes to the filter's scale and back, as the computations expect (the
    // round trip may move a value by one unit in the last place).
    scaleValues(m_image, kManualRangeScale);
    divideValues(m_image, kManualRangeScale);
    progress.close();
}

namespace {

void checkPosition(int position) {
    if (position < 0 || position > 100)
        throw std::invalid_argument("slider position " + std::to_string(position) + " is outside 0..100");
}

}  // namespace

bool ManualNoiseSession::releaseSlider(int position, ProgressSink& progress) {
    checkPosition(position);
    m_sliderPosition = position;
    if (position == m_lastComputedPosition) return false;
    computeAt(position, progress);
    return true;
}

void ManualNoiseSession::computeAt(int position, ProgressSink& progress) {
    checkPosition(position);
    m_sliderPosition = position;
    if (!m_precomputed) {
        NullProgress silent;
        precompute(silent);
    }
    m_lastComputedPosition = position;
    compute(position, progress);
}

void ManualNoiseSession::compute(int position, ProgressSink& progress) {
    const std::int32_t width = m_image.width();
    const std::int32_t height = m_image.height();
    progress.open(manualNoiseComputeStep(height));

    const std::array<double, 4> ringWeights = manualNoiseRingWeights(position);
    const manual_noise::CentreValues centres = manual_noise::centreValues();

    // One pass brings the frame to the filter's scale (it keeps the float image's values),
    // filters the interior from the ring sums and finds the range for the stretch.
    const float infinity = std::numeric_limits<float>::infinity();
    manual_noise::ValueRange range{infinity, -infinity};
    std::mutex combine;
    progress.advance();
    const std::size_t rowValues = static_cast<std::size_t>(width) * 3;
    const std::size_t frameValues = 3 * kFilterRadius;
    forRowsWithProgress(0, height, kFilterRadius, height - kFilterRadius, progress, [&](std::int32_t y) {
        manual_noise::ValueRange rowRange{infinity, -infinity};
        float* values = m_image.row(y);
        if (y < kFilterRadius || y >= height - kFilterRadius || m_planeValues == 0) {
            manual_noise::scaleToFilter(values, rowValues, rowRange);
        } else {
            manual_noise::scaleToFilter(values, frameValues, rowRange);
            manual_noise::filterFromRingSums(ringSumsOfRow(y), m_planeValues, m_original.row(y) + frameValues, centres,
                                             m_planeValues, ringWeights.data(), values + frameValues, rowRange);
            manual_noise::scaleToFilter(values + frameValues + m_planeValues, frameValues, rowRange);
        }
        const std::lock_guard<std::mutex> lock(combine);
        manual_noise::widen(range, rowRange.smallest);
        manual_noise::widen(range, rowRange.largest);
    });

    if (range.largest == range.smallest) {
        // Nothing to stretch: the float image goes back to its own scale and the picture stays.
        divideValues(m_image, kManualRangeScale);
        progress.advance();
        progress.advance();
        progress.close();
        return;
    }
    const double low = range.smallest;
    const double span = static_cast<double>(range.largest) - low;
    const noise::StretchLevels levels(low, span);
    // Only the frame's stretched values live on (the next computation starts the frame from
    // them); the interior is filtered afresh from the ring sums each time and goes back to its
    // unfiltered values at Cancel, so its stretched values are needed as bytes only.
    parallel::forEachRowBand(height, [&](std::int32_t first, std::int32_t end) {
        for (std::int32_t y = first; y < end; ++y) {
            float* values = m_image.row(y);
            std::uint8_t* bytes = m_picture.row(y);
            if (y < kFilterRadius || y >= height - kFilterRadius || m_planeValues == 0) {
                noise::stretchToBytes(values, bytes, rowValues, low, span);
                continue;
            }
            noise::stretchToBytes(values, bytes, frameValues, low, span);
            noise::stretchOnlyToBytes(values + frameValues, bytes + frameValues, m_planeValues, low, span, levels);
            const std::size_t rightFrame = frameValues + m_planeValues;
            noise::stretchToBytes(values + rightFrame, bytes + rightFrame, frameValues, low, span);
        }
    });
    progress.advance();  // stretched
    progress.advance();  // handed to the picture
    progress.close();
}

float* ManualNoiseSession::ringSumsOfRow(std::int32_t y) {
    return m_ringSums.get() + static_cast<std::size_t>(y - kFilterRadius) * kPlanesPerRow * m_planeValues;
}

void ManualNoiseSession::cancel() {
    m_image = unitFloatImage(m_original);
    writeUnitFloatImage(m_image, m_picture);
}

void runManualNoiseReduction(Image& picture, const std::vector<int>& positions, ProgressSink& progress) {
    for (const int position : positions) checkPosition(position);
    ManualNoiseSession session(picture);
    session.precompute(progress);
    for (const int position : positions) session.releaseSlider(position, progress);
}

}  // namespace orvantix::enhance
