/*
 * Stretches a picture's brightness between two cut levels taken from its histogram. autoBalance()
 * counts the brightness and derives the cuts. stretchBrightness() then maps each pixel through a
 * table indexed by its channel sum and one channel value, so each pixel costs three lookups.
 */
#include "enhance/balance/auto_balance.h"

#include "enhance/common/round_half_away.h"
#include "enhance/common/row_progress.h"
#include "enhance/histogram/histogram.h"

#include <algorithm>
#include <vector>

namespace orvantix::enhance {
namespace {

// Channel sums run from 0 to 765 (3 x 255), with one table row for each.
constexpr int kChannelSums = 766;

std::uint8_t clampToByte(std::int64_t value) {
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(value, 0, 255));
}

// Row s holds the new value of every channel value c of a pixel whose channel sum is s: the
// pixel factor depends on the sum alone, so 766 x 256 results cover every pixel.
std::vector<std::uint8_t> brightnessStretchTable(CutLevels cuts) {
    std::vector<std::uint8_t> table(kChannelSums * 256);
    const double factor = stretchFactor(cuts);
    // Row 0 is the identity, which keeps s = 0 out of the division below.
    for (int c = 0; c < 256; ++c) table[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
    for (int s = 1; s < kChannelSums; ++s) {
        // With dark 10 and bright 245 the factor is 1.0851. For s = 300, k = 0.9 x 1.0851 =
        // 0.9766, so c = 100 becomes 98. A sum below 3 x dark makes k negative, and the clamp
        // gives 0.
        const auto k = static_cast<float>((1.0 - 3.0 * cuts.dark / s) * factor);
        std::uint8_t* row = table.data() + static_cast<std::size_t>(s) * 256;
        for (int c = 0; c < 256; ++c) row[c] = clampToByte(roundHalfAway(c * static_cast<double>(k)));
    }
    return table;
}

}  // namespace

float stretchFactor(CutLevels cuts) { return static_cast<float>(255.0 / (cuts.bright - cuts.dark)); }

void stretchBrightness(Image& image, CutLevels cuts, ProgressSink& progress) {
    // Equal cuts would divide by zero in stretchFactor(). The picture stays as it is, but the bar
    // still advances once per row.
    if (cuts.dark == cuts.bright) {
        for (std::int32_t y = 0; y < image.height(); ++y) progress.advance();
        return;
    }
    const std::vector<std::uint8_t> table = brightnessStretchTable(cuts);
    const std::uint8_t* const newValues = table.data();
    const std::size_t rowBytes = image.rowBytes();
    forEachRow(image.height(), progress, [&image, newValues, rowBytes](std::int32_t y) {
        std::uint8_t* pixel = image.row(y);
        std::uint8_t* const end = pixel + rowBytes;
        for (; pixel != end; pixel += 3) {
            const std::uint8_t r = pixel[0], g = pixel[1], b = pixel[2];
            // r + g + b is at most 765, so the row offset stays inside the 766 rows.
            const std::uint8_t* forSum = newValues + static_cast<std::size_t>(r + g + b) * 256;
            pixel[0] = forSum[r];
            pixel[1] = forSum[g];
            pixel[2] = forSum[b];
        }
    });
}

void autoBalance(Image& image, ProgressSink& progress) {
    if (image.empty()) return;
    // The step spreads 100 over height + 2 advances: the two here and one per row.
    progress.open(static_cast<float>(100.0 / (image.height() + 2)));
    progress.advance();
    const CutLevels cuts =
        cutLevelsOfCounts(countBrightness(image), static_cast<std::int64_t>(image.width()) * image.height());
    progress.advance();
    stretchBrightness(image, cuts, progress);
    progress.close();
}

}  // namespace orvantix::enhance
