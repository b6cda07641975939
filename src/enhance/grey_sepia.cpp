/*
 * Turns RGB byte images grey or sepia by table lookup. Both effects depend only on r + g + b, so
 * each one is precomputed once into a table of new pixels indexed by that sum. applyToneTable then
 * rewrites every pixel in parallel rows, advancing progress once per row. blackAndWhite picks the
 * effect from what the toggle returns.
 */
#include "enhance/grey_sepia.h"

#include "enhance/histogram.h"
#include "enhance/row_progress.h"

#include <array>
#include <cmath>

namespace orvantix::enhance {
namespace {

// Channel sums run from 0 to 765 (3 x 255), hence 766 entries.
constexpr int kChannelSums = 766;

// The new red, green and blue for each channel sum: both effects depend on the sum alone.
using ToneTable = std::array<std::array<std::uint8_t, 3>, kChannelSums>;

// After clamping to 0..255 the value is truncated toward zero, not rounded.
std::uint8_t truncateToByte(double value) {
    if (value < 0.0) return 0;
    if (value > 255.0) return 255;
    return static_cast<std::uint8_t>(value);
}

ToneTable greyTable() {
    ToneTable table{};
    for (int s = 0; s < kChannelSums; ++s) {
        const std::uint8_t v = brightnessOfSum(s);
        table[static_cast<std::size_t>(s)] = {v, v, v};
    }
    return table;
}

ToneTable sepiaTable() {
    ToneTable table{};
    for (int s = 0; s < kChannelSums; ++s) {
        // Example: s = 765 gives m = 255, so red, green and blue become 291, 257 and 217, stored
        // as 255, 255 and 217. s = 0 gives 36, 2 and 0.
        const double m = s / 3.0;
        table[static_cast<std::size_t>(s)] = {truncateToByte(m + 36), truncateToByte(m + 2), truncateToByte(m - 38)};
    }
    return table;
}

void applyToneTable(Image& image, const ToneTable& table, ProgressSink& progress) {
    if (image.empty()) return;
    // Empty images return before open, so progress is never opened for them. Each row advances
    // progress by 100 / height percent, for example 0.5 for 200 rows.
    progress.open(static_cast<float>(100.0 / image.height()));
    const std::size_t rowBytes = image.rowBytes();
    forEachRow(image.height(), progress, [&image, &table, rowBytes](std::int32_t y) {
        std::uint8_t* pixel = image.row(y);
        std::uint8_t* const end = pixel + rowBytes;
        for (; pixel != end; pixel += 3) {
            const std::array<std::uint8_t, 3>& tone = table[static_cast<std::size_t>(pixel[0] + pixel[1] + pixel[2])];
            pixel[0] = tone[0];
            pixel[1] = tone[1];
            pixel[2] = tone[2];
        }
    });
    progress.close();
}

}  // namespace

void convertToGrey(Image& image, ProgressSink& progress) {
    // The table is built on the first call only; later calls reuse it.
    static const ToneTable table = greyTable();
    applyToneTable(image, table, progress);
}

void convertToSepia(Image& image, ProgressSink& progress) {
    static const ToneTable table = sepiaTable();
    applyToneTable(image, table, progress);
}

void blackAndWhite(Image& image, ToneToggle& toggle, ProgressSink& progress) {
    if (toggle.advance() == ToneToggle::Tone::Grey)
        convertToGrey(image, progress);
    else
        convertToSepia(image, progress);
}

}  // namespace orvantix::enhance
