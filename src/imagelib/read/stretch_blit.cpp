#include "read/stretch_blit.h"

#include <algorithm>
#include <cstring>

namespace orvantix::imagelib {
namespace {

// Folds a mirrored extent into a positive one: returns true when the axis is reversed.
bool normalise(int64_t& start, int64_t& extent) {
    if (extent >= 0) return false;
    start += extent;
    extent = -extent;
    return true;
}

// The source coordinate sampled for destination offset `d` (0 <= d < destExtent): the centre
// of the destination pixel mapped into the source span.
int64_t sampleAt(int64_t d, int64_t destExtent, int64_t sourceStart, int64_t sourceExtent,
                 bool reversed) {
    // Metafile extents reach 2^32, so the product needs up to 66 bits.
    const auto offset = static_cast<int64_t>(static_cast<__int128>(2 * d + 1) * sourceExtent /
                                             (2 * destExtent));
    return reversed ? sourceStart + sourceExtent - 1 - offset : sourceStart + offset;
}

}  // namespace

void stretchBlit(const RgbImage& source, PixelRect from, RgbImage& canvas, PixelRect to) {
    // Mirroring on either side reverses the axis; on both sides it cancels out.
    const bool reverseX = normalise(from.x, from.width) != normalise(to.x, to.width);
    const bool reverseY = normalise(from.y, from.height) != normalise(to.y, to.height);
    if (from.width == 0 || from.height == 0 || to.width == 0 || to.height == 0) return;
    const int64_t firstRow = std::max<int64_t>(0, to.y);
    const int64_t endRow = std::min<int64_t>(canvas.height, to.y + to.height);
    const int64_t firstColumn = std::max<int64_t>(0, to.x);
    const int64_t endColumn = std::min<int64_t>(canvas.width, to.x + to.width);
    for (int64_t y = firstRow; y < endRow; ++y) {
        const int64_t sourceY = sampleAt(y - to.y, to.height, from.y, from.height, reverseY);
        if (sourceY < 0 || sourceY >= source.height) continue;
        const uint8_t* in = source.row(static_cast<int32_t>(sourceY));
        uint8_t* out = canvas.row(static_cast<int32_t>(y));
        for (int64_t x = firstColumn; x < endColumn; ++x) {
            const int64_t sourceX = sampleAt(x - to.x, to.width, from.x, from.width, reverseX);
            if (sourceX < 0 || sourceX >= source.width) continue;
            std::memcpy(out + 3 * x, in + 3 * sourceX, 3);
        }
    }
}

}  // namespace orvantix::imagelib
