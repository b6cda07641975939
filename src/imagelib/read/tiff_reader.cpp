// TIFF through libtiff's RGBA interface, which covers every photometric interpretation,
// bit depth and compression it knows: the first page, upright, alpha composited on white.
// libtiff turns the four mirrored orientations upright itself but treats the four transposed
// ones as mirrors, so those are read as stored and turned here (the codes are Exif's).
#include "core/error.h"
#include "read/format_readers.h"
#include "read/orientation.h"
#include "read/tiff_messages.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <tiffio.h>

namespace orvantix::imagelib {
namespace {

// libtiff's own buffers (one strip or tile) stay below this, whatever a header claims.
constexpr tmsize_t kMaxSingleAllocation = tmsize_t{1} << 30;

struct TiffInput {
    std::span<const uint8_t> content;
    toff_t position = 0;
    TiffMessages messages;
};

tmsize_t readTiffBytes(thandle_t handle, void* out, tmsize_t count) {
    auto* input = static_cast<TiffInput*>(handle);
    if (count <= 0 || input->position >= input->content.size()) return 0;
    const std::size_t taken =
        std::min<std::size_t>(static_cast<std::size_t>(count), input->content.size() - input->position);
    std::memcpy(out, input->content.data() + input->position, taken);
    input->position += taken;
    return static_cast<tmsize_t>(taken);
}

tmsize_t refuseWrite(thandle_t, void*, tmsize_t) { return -1; }

toff_t seekTiff(thandle_t handle, toff_t offset, int whence) {
    auto* input = static_cast<TiffInput*>(handle);
    toff_t base = 0;
    if (whence == SEEK_CUR) base = input->position;
    if (whence == SEEK_END) base = input->content.size();
    input->position = base + offset;
    return input->position;
}

int closeTiff(thandle_t) { return 0; }
toff_t tiffSize(thandle_t handle) { return static_cast<TiffInput*>(handle)->content.size(); }
int mapNothing(thandle_t, void**, toff_t*) { return 0; }
void unmapNothing(thandle_t, void*, toff_t) {}

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

std::string reasonOf(const TiffInput& input) {
    return input.messages.firstError.empty() ? std::string("unknown error")
                                             : input.messages.firstError;
}

// Packs libtiff's premultiplied RGBA words into RGB bytes in the same block, front to back
// (each write lands on words already read), putting white behind transparent parts.
void packOverWhite(uint8_t* block, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i) {
        uint32_t abgr;
        std::memcpy(&abgr, block + 4 * i, 4);
        const unsigned uncovered = 255u - TIFFGetA(abgr);
        const unsigned rgb[3] = {TIFFGetR(abgr), TIFFGetG(abgr), TIFFGetB(abgr)};
        for (int c = 0; c < 3; ++c)
            block[3 * i + c] = static_cast<uint8_t>(std::min(255u, rgb[c] + uncovered));
    }
}

}  // namespace

bool readTiff(std::span<const uint8_t> content, RgbImage& image) {
    TiffInput input;
    input.content = content;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (options == nullptr) return fail(IFL_ERROR_MEMORY, "not enough memory to read the TIFF file");
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxSingleAllocation);
    routeTiffMessages(options, input.messages);
    std::unique_ptr<TIFF, TiffCloser> tiff(TIFFClientOpenExt(
        "picture", "rm", &input, readTiffBytes, refuseWrite, seekTiff, closeTiff, tiffSize,
        mapNothing, unmapNothing, options));
    TIFFOpenOptionsFree(options);
    if (tiff == nullptr) return fail(IFL_ERROR_CORRUPT, "the TIFF file is damaged: " + reasonOf(input));

    uint32_t width = 0;
    uint32_t height = 0;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    if (!checkDimensions(width, height)) return false;
    char why[1024] = "";
    if (!TIFFRGBAImageOK(tiff.get(), why))
        return fail(IFL_ERROR_UNSUPPORTED, std::string("this kind of TIFF file cannot be read: ") + why);

    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_ORIENTATION, &orientation);
    const bool transposed = orientation >= ORIENTATION_LEFTTOP && orientation <= ORIENTATION_LEFTBOT;
    const int requested = transposed ? orientation : ORIENTATION_TOPLEFT;

    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    auto* block = static_cast<uint8_t*>(std::malloc(pixels * 4));
    if (block == nullptr) return fail(IFL_ERROR_MEMORY, "not enough memory for the TIFF picture");
    if (!TIFFReadRGBAImageOriented(tiff.get(), width, height, reinterpret_cast<uint32_t*>(block),
                                   requested, 1)) {
        std::free(block);
        return fail(IFL_ERROR_CORRUPT, "the TIFF file is damaged: " + reasonOf(input));
    }
    packOverWhite(block, pixels);
    auto* shrunk = static_cast<uint8_t*>(std::realloc(block, pixels * 3));
    image.pixels.reset(shrunk != nullptr ? shrunk : block);
    image.width = static_cast<int32_t>(width);
    image.height = static_cast<int32_t>(height);
    return !transposed || applyOrientation(image, orientation);
}

}  // namespace orvantix::imagelib
