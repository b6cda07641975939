/*
 * Turns a packed pixel buffer a quarter turn in place. It copies the buffer, then writes every
 * pixel from the copy to its turned position, working in 64 x 64 tiles. The buffer then holds rows
 * of height pixels, width rows in all.
 */
#include "transform/quarter_turn.h"

#include "core/error.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace orvantix::imagelib {
namespace {

// Tiles keep both the rows read and the rows written in cache.
constexpr int32_t kTile = 64;

template <int BytesPerPixel>
void turnTiles(const uint8_t* source, uint8_t* target, int32_t width, int32_t height,
               bool clockwise) {
    // The turned picture is height pixels wide.
    const std::ptrdiff_t targetRow = static_cast<std::ptrdiff_t>(height) * BytesPerPixel;
    for (int32_t tileY = 0; tileY < height; tileY += kTile)
        for (int32_t tileX = 0; tileX < width; tileX += kTile) {
            const int32_t yEnd = std::min(height, tileY + kTile);
            const int32_t xEnd = std::min(width, tileX + kTile);
            for (int32_t y = tileY; y < yEnd; ++y) {
                const uint8_t* in = source + (static_cast<std::ptrdiff_t>(y) * width + tileX) * BytesPerPixel;
                // Source (x, y) goes to target column height-1-y, row x when turning
                // clockwise; to column y, row width-1-x otherwise.
                for (int32_t x = tileX; x < xEnd; ++x, in += BytesPerPixel) {
                    // Example for 3 x 2 turning clockwise: source (0, 0) lands at byte offset 1 *
                    // BytesPerPixel (row 0, column 1). Turning the other way, it lands in row 2,
                    // column 0.
                    const std::ptrdiff_t offset =
                        clockwise ? x * targetRow + static_cast<std::ptrdiff_t>(height - 1 - y) * BytesPerPixel
                                  : (width - 1 - x) * targetRow + static_cast<std::ptrdiff_t>(y) * BytesPerPixel;
                    std::memcpy(target + offset, in, BytesPerPixel);
                }
            }
        }
}

}  // namespace

bool quarterTurn(uint8_t* pixels, int32_t width, int32_t height, int bytesPerPixel,
                 bool clockwise) {
    // Multiplied in size_t so large pictures do not overflow int32_t.
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                              static_cast<std::size_t>(bytesPerPixel);
    // Writing straight into `pixels` would overwrite pixels not yet read. nothrow turns a failed
    // allocation into a recorded error.
    std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[bytes]);
    if (!copy)
        return fail(IFL_ERROR_MEMORY, "not enough memory to turn the picture");
    std::memcpy(copy.get(), pixels, bytes);
    switch (bytesPerPixel) {
    case 1: turnTiles<1>(copy.get(), pixels, width, height, clockwise); break;
    case 2: turnTiles<2>(copy.get(), pixels, width, height, clockwise); break;
    case 3: turnTiles<3>(copy.get(), pixels, width, height, clockwise); break;
    // Any other byte count is turned as four bytes per pixel.
    default: turnTiles<4>(copy.get(), pixels, width, height, clockwise); break;
    }
    return true;
}

}  // namespace orvantix::imagelib
