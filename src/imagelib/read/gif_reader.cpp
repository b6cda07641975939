// GIF through giflib: the first frame, drawn at its place on the logical screen (grown to
// hold the frame when the screen is declared smaller); transparent and uncovered pixels are
// white. A screen that would be mostly empty margin is dropped, and the picture is the frame
// alone: when the screen is larger than 16 megapixels and more than four times the frame's
// area. A 35-byte file may declare a 20000 x 20000 screen around a single pixel; ordinary
// files, whose first frame fills the screen or whose screen is of a size any desktop shows,
// keep their screen.
#include "core/error.h"
#include "read/format_readers.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gif_lib.h>

namespace orvantix::imagelib {
namespace {

constexpr int64_t kScreenAlwaysKept = 16 * 1024 * 1024;
constexpr int64_t kLargestScreenToFrame = 4;
// An LZW code takes at least two bits and stands for at most 4096 pixels.
constexpr uint64_t kMostPixelsPerDataByte = 4 * 4096;

struct GifInput {
    std::span<const uint8_t> content;
    std::size_t position = 0;
};

int readGifBytes(GifFileType* gif, GifByteType* out, int count) {
    auto* input = static_cast<GifInput*>(gif->UserData);
    const std::size_t available = input->content.size() - input->position;
    const std::size_t taken = std::min<std::size_t>(available, count < 0 ? 0 : count);
    std::memcpy(out, input->content.data() + input->position, taken);
    input->position += taken;
    return static_cast<int>(taken);
}

// The bytes of the data sub-blocks starting at `position`, up to their terminator or the end
// of the file.
uint64_t frameDataBytes(std::span<const uint8_t> content, std::size_t position) {
    uint64_t total = 0;
    while (position < content.size() && content[position] != 0) {
        total += content[position];
        position += 1 + static_cast<std::size_t>(content[position]);
    }
    return total;
}

// A frame more pixels than its data could stand for is refused before the picture is
// allocated: a few bytes may declare a frame of gigabytes. giflib has read the descriptor
// and the code size, and reads nothing ahead, so the data starts where the input stands.
bool checkFrameData(const GifFileType* gif, int64_t framePixels) {
    const auto* input = static_cast<const GifInput*>(gif->UserData);
    const uint64_t data = frameDataBytes(input->content, input->position);
    if (static_cast<uint64_t>(framePixels) <= data * kMostPixelsPerDataByte) return true;
    return fail(IFL_ERROR_CORRUPT,
                "the GIF file is truncated: its " + std::to_string(gif->Image.Width) + " x " +
                    std::to_string(gif->Image.Height) + " frame needs at least " +
                    std::to_string((framePixels + kMostPixelsPerDataByte - 1) / kMostPixelsPerDataByte) +
                    " bytes of image data, and it holds " + std::to_string(data));
}

struct GifCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

bool gifFailure(const GifFileType* gif) {
    const int code = gif->Error;
    const char* reason = GifErrorString(code);
    if (code == D_GIF_ERR_NOT_ENOUGH_MEM) return fail(IFL_ERROR_MEMORY, "not enough memory to read the GIF file");
    return fail(IFL_ERROR_CORRUPT, std::string("the GIF file is damaged: ") +
                                       (reason != nullptr ? reason : "unknown error"));
}

void drawRow(const std::vector<GifPixelType>& indices, const ColorMapObject& colours,
             int transparent, uint8_t* out) {
    for (GifPixelType index : indices) {
        if (index != transparent) {
            if (index < colours.ColorCount) {
                const GifColorType& colour = colours.Colors[index];
                out[0] = colour.Red;
                out[1] = colour.Green;
                out[2] = colour.Blue;
            } else {
                out[0] = out[1] = out[2] = 0;
            }
        }
        out += 3;
    }
}

bool decodeFirstFrame(GifFileType* gif, RgbImage& image) {
    int transparent = -1;
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(gif, &record) == GIF_ERROR) return gifFailure(gif);
        if (record == TERMINATE_RECORD_TYPE)
            return fail(IFL_ERROR_CORRUPT, "the GIF file holds no picture");
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return gifFailure(gif);
            if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4)
                transparent = (block[1] & 1) != 0 ? block[4] : -1;
            while (block != nullptr)
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return gifFailure(gif);
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif) == GIF_ERROR) return gifFailure(gif);
        const GifImageDesc& frame = gif->Image;
        const ColorMapObject* colours = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
        if (colours == nullptr) return fail(IFL_ERROR_CORRUPT, "the GIF file has no colour table");
        if (frame.Width <= 0 || frame.Height <= 0 || frame.Left < 0 || frame.Top < 0)
            return checkDimensions(frame.Width, frame.Height) &&
                   fail(IFL_ERROR_CORRUPT, "the GIF frame lies outside the picture");
        int64_t canvasWidth = std::max<int64_t>(gif->SWidth, int64_t{frame.Left} + frame.Width);
        int64_t canvasHeight = std::max<int64_t>(gif->SHeight, int64_t{frame.Top} + frame.Height);
        int64_t left = frame.Left;
        int64_t top = frame.Top;
        const int64_t framePixels = int64_t{frame.Width} * frame.Height;
        if (!checkDimensions(frame.Width, frame.Height) || !checkFrameData(gif, framePixels))
            return false;
        if (canvasWidth * canvasHeight >
            std::max(kScreenAlwaysKept, kLargestScreenToFrame * framePixels)) {
            canvasWidth = frame.Width;
            canvasHeight = frame.Height;
            left = top = 0;
        }
        if (!allocateRgbImage(image, canvasWidth, canvasHeight)) return false;
        std::memset(image.pixels.get(), 255, image.rowBytes() * image.height);

        std::vector<GifPixelType> indices(static_cast<std::size_t>(frame.Width));
        auto readRow = [&](int y) {
            if (DGifGetLine(gif, indices.data(), frame.Width) == GIF_ERROR) return false;
            drawRow(indices, *colours, transparent,
                    image.row(static_cast<int32_t>(top + y)) + 3 * static_cast<std::size_t>(left));
            return true;
        };
        if (frame.Interlace) {
            static constexpr int kStart[] = {0, 4, 2, 1};
            static constexpr int kStep[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = kStart[pass]; y < frame.Height; y += kStep[pass])
                    if (!readRow(y)) return gifFailure(gif);
        } else {
            for (int y = 0; y < frame.Height; ++y)
                if (!readRow(y)) return gifFailure(gif);
        }
        return true;
    }
}

}  // namespace

bool readGif(std::span<const uint8_t> content, RgbImage& image) {
    GifInput input{content};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&input, readGifBytes, &error));
    if (gif == nullptr) {
        const char* reason = GifErrorString(error);
        return fail(IFL_ERROR_CORRUPT, std::string("the GIF file is damaged: ") +
                                           (reason != nullptr ? reason : "unknown error"));
    }
    if (decodeFirstFrame(gif.get(), image)) return true;
    image = RgbImage{};
    return false;
}

}  // namespace orvantix::imagelib
