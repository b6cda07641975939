/*
 * Encodes RGB as a PSD through MagickCore. writePsd checks the sides against the PSD limit and
 * MagickCore's resource limits, then builds a MagickCore image from the rows. It encodes that
 * image to an in-memory blob and writes the blob to the destination in one call. MagickPtr frees
 * each MagickCore object on every return path, and failMagick turns MagickCore exceptions into a
 * memory, size or write error.
 */
#include "write/psd_writer.h"

#include "core/error.h"
#include "read/magick_failure.h"
#include "read/magick_reader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include <magick/MagickCore.h>

namespace orvantix::imagelib {
namespace {

// One overload per MagickCore type lets a single deleter serve every MagickPtr.
struct MagickDeleter {
    void operator()(Image* image) const { DestroyImage(image); }
    void operator()(ImageInfo* info) const { DestroyImageInfo(info); }
    void operator()(ExceptionInfo* exception) const { DestroyExceptionInfo(exception); }
};
template <class T>
using MagickPtr = std::unique_ptr<T, MagickDeleter>;

std::string sizeOf(const ImageView& rgb) {
    return std::to_string(rgb.width) + " x " + std::to_string(rgb.height) + " pixels";
}

// MagickCore's own width and height limits (its policy's, here 16000) would make it fail
// inside ConstituteImage in a way that ends the process, so they are checked first.
bool checkSides(const ImageView& rgb) {
    if (rgb.width > kMaxPsdSide || rgb.height > kMaxPsdSide)
        return fail(IFL_ERROR_TOO_LARGE, "the picture is " + sizeOf(rgb) +
                                             "; a PSD holds at most " +
                                             std::to_string(kMaxPsdSide) + " pixels a side");
    // The fixed PSD limit is checked first, then MagickCore's limits. The message caps each limit
    // at INT32_MAX, so an unlimited resource still prints as a number that fits.
    const MagickSizeType widthLimit = GetMagickResourceLimit(WidthResource);
    const MagickSizeType heightLimit = GetMagickResourceLimit(HeightResource);
    if (static_cast<MagickSizeType>(rgb.width) > widthLimit ||
        static_cast<MagickSizeType>(rgb.height) > heightLimit)
        return fail(IFL_ERROR_TOO_LARGE,
                    "the picture is " + sizeOf(rgb) + "; ImageMagick, which writes PSD here, "
                    "takes at most " + std::to_string(std::min(widthLimit, MagickSizeType{INT32_MAX})) +
                    " x " + std::to_string(std::min(heightLimit, MagickSizeType{INT32_MAX})) +
                    " pixels (its resource policy)");
    return true;
}

// Resource exhaustion becomes IFL_ERROR_MEMORY or IFL_ERROR_TOO_LARGE; anything else is a write
// error prefixed with step.
bool failMagick(const ExceptionInfo& exception, const ImageView& rgb, const std::string& step) {
    const IflError resources = magickResourceFailure(exception);
    if (resources == IFL_ERROR_MEMORY)
        return fail(IFL_ERROR_MEMORY, "not enough memory to write a PSD of " + sizeOf(rgb));
    if (resources == IFL_ERROR_TOO_LARGE)
        return fail(IFL_ERROR_TOO_LARGE, "the picture is " + sizeOf(rgb) +
                                             ", too large for ImageMagick, which writes PSD "
                                             "here: " + describeMagickException(exception));
    return fail(IFL_ERROR_WRITE, step + ": " + describeMagickException(exception));
}

}  // namespace

bool writePsd(IflDest& dest, const ImageView& rgb) {
    // This comes before checkSides, which queries MagickCore's resource limits.
    startMagick();
    if (!checkSides(rgb))
        return false;
    MagickPtr<ExceptionInfo> exception(AcquireExceptionInfo());
    MagickPtr<Image> image(AcquireImage(nullptr));
    MagickPtr<ImageInfo> imageInfo(AcquireImageInfo());
    if (!exception || !image || !imageInfo)
        return fail(IFL_ERROR_MEMORY, "not enough memory to start writing a PSD");
    // ConstituteImage does these steps too but goes on after a pixel cache it could not make.
    if (SetImageExtent(image.get(), static_cast<size_t>(rgb.width),
                       static_cast<size_t>(rgb.height)) == MagickFalse)
        return failMagick(image->exception, rgb, "cannot prepare the PSD " + dest.path);
    // Each row is imported as one-pixel-high RGB bytes placed at row y.
    for (int32_t y = 0; y < rgb.height; ++y)
        if (ImportImagePixels(image.get(), 0, y, static_cast<size_t>(rgb.width), 1, "RGB",
                              CharPixel, rgb.row(y)) == MagickFalse)
            return failMagick(image->exception, rgb, "cannot prepare the PSD " + dest.path);
    image->depth = 8;
    // Both the info and the image name the PSD format for ImageToBlob.
    std::strncpy(imageInfo->magick, "PSD", MaxTextExtent - 1);
    std::strncpy(image->magick, "PSD", MaxTextExtent - 1);
    imageInfo->type = TrueColorType;

    size_t length = 0;
    std::unique_ptr<void, void* (*)(void*)> blob(
        ImageToBlob(imageInfo.get(), image.get(), &length, exception.get()), RelinquishMagickMemory);
    // Warnings leave the severity below ErrorException and do not fail the write. A null blob
    // fails even when no exception was raised.
    if (!blob || exception->severity >= ErrorException)
        return failMagick(*exception, rgb, "cannot encode the PSD " + dest.path);
    // The whole encoded file stays in memory until this single write.
    return writeBytes(dest, blob.get(), length);
}

}  // namespace orvantix::imagelib
