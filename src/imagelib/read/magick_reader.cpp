// The long tail (BMP, PCX, PSD, TGA, netpbm, WBMP, PCD) through MagickCore.
// Every file is pinged first, so its size passes checkDimensions() before MagickCore
// allocates pixels; MagickCore's own memory, disk, width and height limits (the system
// policy) stay in force, and a picture list is kept short.
#include "read/magick_reader.h"

#include "core/error.h"
#include "metadata/metadata_survey.h"
#include "read/format_readers.h"
#include "read/magick_failure.h"
#include "read/orientation.h"

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include <magick/MagickCore.h>

namespace orvantix::imagelib {
namespace {

std::mutex g_magickMutex;
bool g_limitsSet = false;  // for the current instantiation

// A bound for MagickCore's own bookkeeping; the pixel bounds come from checkDimensions().
// (No time limit: MagickCore counts it from its start, which would fail a long session.)
constexpr MagickSizeType kMaxFramesInList = 64;

struct ImageInfoDeleter {
    void operator()(ImageInfo* info) const { DestroyImageInfo(info); }
};
struct ExceptionDeleter {
    void operator()(ExceptionInfo* exception) const { DestroyExceptionInfo(exception); }
};
struct ImageListDeleter {
    void operator()(Image* images) const { DestroyImageList(images); }
};
using ImageList = std::unique_ptr<Image, ImageListDeleter>;

// `columns` and `rows` are the picture's size once the file was pinged, 0 before.
bool magickFailure(const ExceptionInfo& exception, const char* coder, std::size_t columns = 0,
                   std::size_t rows = 0) {
    const std::string file = std::string("the ") + coder + " file";
    switch (magickResourceFailure(exception)) {
    case IFL_ERROR_MEMORY:
        return fail(IFL_ERROR_MEMORY, "not enough memory to read " + file);
    case IFL_ERROR_TOO_LARGE:
        return fail(IFL_ERROR_TOO_LARGE,
                    (columns != 0 ? "the picture is " + std::to_string(columns) + " x " +
                                        std::to_string(rows) + " pixels"
                                  : file + "'s picture is") +
                        ", too large for ImageMagick, which reads " + coder +
                        " files here: " + describeMagickException(exception));
    default:
        break;
    }
    if (exception.severity == MissingDelegateError)
        return fail(IFL_ERROR_UNSUPPORTED,
                    file + " cannot be read here: " + describeMagickException(exception));
    return fail(IFL_ERROR_CORRUPT, file + " is damaged: " + describeMagickException(exception));
}

void limitResources() {
    SetMagickResourceLimit(ListLengthResource, kMaxFramesInList);
}

// Fills `image` from the first picture of a MagickCore list, composited on white.
bool exportOverWhite(Image* picture, RgbImage& image, ExceptionInfo* exception,
                     const char* coder) {
    if (picture->colorspace != sRGBColorspace && picture->colorspace != RGBColorspace &&
        picture->colorspace != GRAYColorspace &&
        TransformImageColorspace(picture, sRGBColorspace) == MagickFalse)
        return magickFailure(*exception, coder, picture->columns, picture->rows);
    if (!allocateRgbImage(image, picture->columns, picture->rows)) return false;
    if (picture->matte == MagickFalse)
        return ExportImagePixels(picture, 0, 0, picture->columns, picture->rows, "RGB", CharPixel,
                                 image.pixels.get(), exception) != MagickFalse ||
               magickFailure(*exception, coder, picture->columns, picture->rows);
    std::vector<uint8_t> rgba(static_cast<std::size_t>(image.width) * 4);
    for (int32_t y = 0; y < image.height; ++y) {
        if (ExportImagePixels(picture, 0, y, picture->columns, 1, "RGBA", CharPixel, rgba.data(),
                              exception) == MagickFalse)
            return magickFailure(*exception, coder, picture->columns, picture->rows);
        uint8_t* out = image.row(y);
        for (int32_t x = 0; x < image.width; ++x)
            for (int c = 0; c < 3; ++c) out[3 * x + c] = overWhite(rgba[4 * x + c], rgba[4 * x + 3]);
    }
    return true;
}

// MagickCore's TGA coder hands the rows over in file order and only records where the first
// one belongs (descriptor bits 4 and 5) in `orientation`; a standard Targa file stores the
// bottom row first. Its orientation values are the Exif ones.
bool turnTargaUpright(const Image& picture, RgbImage& image) {
    return applyOrientation(image, static_cast<int>(picture.orientation));
}

}  // namespace

// The writers start MagickCore too, so whether it runs is asked of MagickCore itself.
void startMagick() {
    std::lock_guard lock(g_magickMutex);
    if (IsMagickCoreInstantiated() == MagickFalse) {
        MagickCoreGenesis(nullptr, MagickFalse);
        // Its warnings and errors come back in the exception of each call; the handlers would
        // also print them to stderr.
        SetWarningHandler(nullptr);
        SetErrorHandler(nullptr);
        g_limitsSet = false;
    }
    if (!g_limitsSet) {
        limitResources();
        g_limitsSet = true;
    }
}

void shutdownMagick() {
    std::lock_guard lock(g_magickMutex);
    if (IsMagickCoreInstantiated() != MagickFalse) MagickCoreTerminus();
    g_limitsSet = false;
}

bool readWithMagick(std::span<const uint8_t> content, const char* coder, RgbImage& image) {
    // MagickCore would parse a PSD's XMP while reading it (a minute for a 1 MB packet of many
    // properties): it gets a copy without it, the pixels are the same.
    std::vector<uint8_t> withoutXmp;
    if (const std::vector<MetadataPatch> patches = psdXmpPatches(content); !patches.empty()) {
        withoutXmp.assign(content.begin(), content.end());
        applyPatches(withoutXmp, patches);
        content = withoutXmp;
    }
    startMagick();
    std::unique_ptr<ImageInfo, ImageInfoDeleter> info(AcquireImageInfo());
    std::unique_ptr<ExceptionInfo, ExceptionDeleter> exception(AcquireExceptionInfo());
    if (info == nullptr || exception == nullptr)
        return fail(IFL_ERROR_MEMORY, "not enough memory to start the picture reader");
    // Naming the coder makes MagickCore decode the format our sniffing found, never guess.
    std::strncpy(info->magick, coder, MaxTextExtent - 1);
    // Photo CD picks its resolution from the scene number; the others read their first frame.
    if (std::strcmp(coder, "PCD") != 0) {
        info->scene = 0;
        info->number_scenes = 1;
    }
    // Metafile drawings at the screen resolution they were made for: a placeable WMF of 96
    // units per inch renders one unit to one pixel.
    if (std::strcmp(coder, "WMF") == 0) CloneString(&info->density, "96x96");

    ImageList pinged(PingBlob(info.get(), content.data(), content.size(), exception.get()));
    if (pinged == nullptr || exception->severity >= ErrorException)
        return magickFailure(*exception, coder);
    const std::size_t columns = pinged->columns;
    const std::size_t rows = pinged->rows;
    if (!checkDimensions(columns, rows)) return false;
    pinged.reset();
    ClearMagickException(exception.get());

    ImageList pictures(BlobToImage(info.get(), content.data(), content.size(), exception.get()));
    if (pictures == nullptr || exception->severity >= ErrorException)
        return magickFailure(*exception, coder, columns, rows);
    if (!checkDimensions(pictures->columns, pictures->rows)) return false;
    if (exportOverWhite(pictures.get(), image, exception.get(), coder) &&
        (std::strcmp(coder, "TGA") != 0 || turnTargaUpright(*pictures, image)))
        return true;
    image = RgbImage{};
    return false;
}

}  // namespace orvantix::imagelib
