/*
 * Encodes one-byte palette indices as a single-image GIF with giflib. writeGif checks the size
 * limit and opens a giflib encoder whose output callback appends through writeBytes. putPicture
 * then builds the colour map from layout.palette and writes the screen descriptor, an optional
 * graphic control extension and the image descriptor. The rows follow, in interlaced order when
 * asked for. giflib failures become destination failures, so an earlier write error, such as a
 * full disk, remains the reported cause. EGifCloseFile runs even after a failure, freeing the
 * encoder.
 */
#include "write/gif_writer.h"

#include "core/error.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gif_lib.h>

namespace orvantix::imagelib {
namespace {

// GIF stores widths and heights in 16 bits.
constexpr int32_t kMaxGifSide = 65535;

// Returning 0 tells giflib the write failed. writeBytes has already marked dest broken, so the
// giflibFailure that follows reports the write error.
int writeToDestination(GifFileType* gif, const GifByteType* data, int length) {
    auto* dest = static_cast<IflDest*>(gif->UserData);
    return writeBytes(*dest, data, static_cast<std::size_t>(length)) ? length : 0;
}

// The row order of an interlaced GIF: every 8th row from 0, every 8th from 4, every 4th from
// 2, every 2nd from 1.
std::vector<int32_t> rowOrder(int32_t height, bool interlaced) {
    std::vector<int32_t> order;
    order.reserve(static_cast<std::size_t>(height));
    if (!interlaced) {
        for (int32_t y = 0; y < height; ++y)
            order.push_back(y);
        return order;
    }
    // Example: a height of 10 gives 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9, which is every
    // row once.
    constexpr int32_t kStart[] = {0, 4, 2, 1};
    constexpr int32_t kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int32_t y = kStart[pass]; y < height; y += kStep[pass])
            order.push_back(y);
    return order;
}

bool giflibFailure(IflDest& dest, int code) {
    // GifErrorString can return null for a code it does not know, hence the fallback text.
    const char* reason = GifErrorString(code);
    return failDestination(dest, IFL_ERROR_WRITE,
                           "cannot write the GIF " + dest.path + ": " +
                               (reason != nullptr ? reason : "giflib failed"));
}

bool putPicture(GifFileType* gif, IflDest& dest, const ImageView& indices,
                const GifLayout& layout) {
    // layout.palette must hold 3 << bitsPerPixel bytes: 48 for 4 bits, 768 for 8.
    const int colours = 1 << layout.bitsPerPixel;
    std::vector<GifColorType> entries(static_cast<std::size_t>(colours));
    for (int i = 0; i < colours; ++i)
        entries[static_cast<std::size_t>(i)] = {layout.palette[3 * i], layout.palette[3 * i + 1],
                                                layout.palette[3 * i + 2]};
    std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(
        GifMakeMapObject(colours, entries.data()), GifFreeMapObject);
    if (!map)
        return fail(IFL_ERROR_MEMORY, "not enough memory for a GIF palette");

    const bool hasTransparency = layout.transparentIndex >= 0;
    // Passing true selects GIF89a, which the graphic control extension requires.
    EGifSetGifVersion(gif, hasTransparency);
    // bitsPerPixel also serves as the colour resolution; the background index is 0.
    if (EGifPutScreenDesc(gif, indices.width, indices.height, layout.bitsPerPixel, 0,
                          map.get()) == GIF_ERROR)
        return giflibFailure(dest, gif->Error);
    if (hasTransparency) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.TransparentColor = layout.transparentIndex;
        GifByteType extension[4];
        const std::size_t length = EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
            GIF_ERROR)
            return giflibFailure(dest, gif->Error);
    }
    // The image covers the whole screen at 0,0. The null local map makes it use the global palette
    // set above.
    if (EGifPutImageDesc(gif, 0, 0, indices.width, indices.height, layout.interlaced,
                         nullptr) == GIF_ERROR)
        return giflibFailure(dest, gif->Error);
    // giflib masks the line it is given in place, so each row goes through a copy.
    std::vector<GifPixelType> line(static_cast<std::size_t>(indices.width));
    for (int32_t y : rowOrder(indices.height, layout.interlaced)) {
        std::copy_n(indices.row(y), indices.width, line.begin());
        if (EGifPutLine(gif, line.data(), indices.width) == GIF_ERROR)
            return giflibFailure(dest, gif->Error);
    }
    return true;
}

}  // namespace

bool writeGif(IflDest& dest, const ImageView& indices, const GifLayout& layout) {
    if (indices.width > kMaxGifSide || indices.height > kMaxGifSide)
        return fail(IFL_ERROR_UNSUPPORTED, "a GIF holds at most 65535 pixels a side");
    int error = 0;
    GifFileType* gif = EGifOpen(&dest, writeToDestination, &error);
    if (gif == nullptr)
        return giflibFailure(dest, error);
    const bool written = putPicture(gif, dest, indices, layout);
    // A close failure is reported only when the picture had been written; otherwise the earlier
    // reason stands.
    if (EGifCloseFile(gif, &error) == GIF_ERROR && written)
        return giflibFailure(dest, error);
    return written;
}

}  // namespace orvantix::imagelib
