/*
 * Recolours one row of packed RGB pixels to grey or sepia in place. toneRowOn lets the AVX-512
 * VBMI form take whole 32-pixel steps when the path names it, then finishes the remaining pixels
 * with a lookup table indexed by the pixel's channel sum. On Generic the table does the whole row.
 * Both tables are built together on first use.
 */
#include "enhance/grey_sepia/tone.h"

#include "enhance/grey_sepia/tone_vector.h"
#include "enhance/histogram/histogram.h"

namespace orvantix::enhance {
namespace {

// One entry for every channel sum 0..765 of three bytes.
constexpr int kChannelSums = 766;

// The new red, green and blue for each channel sum: both effects depend on the sum alone.
using ToneTable = std::array<std::array<std::uint8_t, 3>, kChannelSums>;

// Clamps before the cast, because converting a double outside the byte range to uint8_t is
// undefined. Inside the range the cast truncates toward zero, so 54.67 gives 54.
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
        // Example: sum 100 gives m = 33.33, so red 69, green 35 and blue 0 (from -4.67).
        const double m = s / 3.0;
        table[static_cast<std::size_t>(s)] = {truncateToByte(m + 36), truncateToByte(m + 2), truncateToByte(m - 38)};
    }
    return table;
}

// Both statics initialise on the first call, whichever effect is asked for, and live for the rest
// of the process.
const ToneTable& tableOf(ToneEffect effect) {
    static const ToneTable grey = greyTable();
    static const ToneTable sepia = sepiaTable();
    return effect == ToneEffect::Grey ? grey : sepia;
}

void toneRowByTable(ToneEffect effect, std::uint8_t* row, std::size_t pixels) {
    const ToneTable& table = tableOf(effect);
    std::uint8_t* const end = row + 3 * pixels;
    for (std::uint8_t* pixel = row; pixel != end; pixel += 3) {
        // Three bytes sum to at most 765, so the index never leaves the table.
        const std::array<std::uint8_t, 3>& tone = table[static_cast<std::size_t>(pixel[0] + pixel[1] + pixel[2])];
        pixel[0] = tone[0];
        pixel[1] = tone[1];
        pixel[2] = tone[2];
    }
}

}  // namespace

void toneRowOn(VectorPath path, ToneEffect effect, std::uint8_t* row, std::size_t pixels) {
    std::size_t done = 0;
    // done is a multiple of 32 and at most pixels, so the table recolours only the tail that is
    // left.
    if (path == VectorPath::Avx512Vbmi) done = toneRowAvx512(effect, row, pixels);
    toneRowByTable(effect, row + 3 * done, pixels - done);
}

void toneRow(ToneEffect effect, std::uint8_t* row, std::size_t pixels) {
    toneRowOn(fastestPathOf(kTonePaths), effect, row, pixels);
}

}  // namespace orvantix::enhance
