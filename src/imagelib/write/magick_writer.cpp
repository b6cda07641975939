/*
 * Encodes 8-bit grey or RGB pixels through MagickCore. typeInfo maps each MagickType to a coder
 * name, a name for messages and a channel count. writeWithMagick starts MagickCore if needed and
 * packs the rows when they are padded. It then builds an Image with ConstituteImage and encodes it
 * wholly in memory with ImageToBlob. The blob goes to the destination in one writeBytes call.
 * MagickPtr and the blob's unique_ptr free each MagickCore object on every return path.
 */
#include "write/magick_writer.h"

#include "core/error.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <magick/MagickCore.h>

namespace orvantix::imagelib {
namespace {

struct TypeInfo {
    const char* magick;
    const char* name;
    int channels;
};

TypeInfo typeInfo(MagickType type) {
    switch (type) {
    case MagickType::Bmp: return {"BMP3", "BMP", 3};  // the 40-byte header every reader knows
    case MagickType::Pcx: return {"PCX", "PCX", 3};
    case MagickType::Psd: return {"PSD", "PSD", 3};
    case MagickType::Tga: return {"TGA", "TGA", 3};
    case MagickType::Wbmp: return {"WBMP", "WBMP", 1};
    }
    return {"", "", 0};
}

// The reader starts MagickCore too, and IFL_Exit may have stopped it since.
void startMagickCore() {
    // The static mutex makes the check and the start one step, so two threads cannot both call
    // MagickCoreGenesis.
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    if (IsMagickCoreInstantiated() == MagickFalse)
        MagickCoreGenesis(nullptr, MagickFalse);
}

struct MagickDeleter {
    void operator()(Image* image) const { DestroyImage(image); }
    void operator()(ImageInfo* info) const { DestroyImageInfo(info); }
    void operator()(ExceptionInfo* exception) const { DestroyExceptionInfo(exception); }
};
template <class T>
using MagickPtr = std::unique_ptr<T, MagickDeleter>;

std::string reasonOf(const ExceptionInfo* exception) {
    std::string reason = exception->reason != nullptr ? exception->reason : "MagickCore failed";
    if (exception->description != nullptr)
        reason += std::string(" (") + exception->description + ")";
    return reason;
}

}  // namespace

bool writeWithMagick(IflDest& dest, const ImageView& pixels, MagickType type) {
    const TypeInfo info = typeInfo(type);
    startMagickCore();

    // MagickCore takes packed rows only.
    const std::size_t packedRow = static_cast<std::size_t>(pixels.width) * info.channels;
    std::vector<uint8_t> packed;
    const uint8_t* data = pixels.pixels;
    // Copies only when rows are padded. Example: width 10 RGB gives packed rows of 30 bytes; a
    // view with rowBytes 32 is copied into 300 bytes.
    if (pixels.rowBytes != static_cast<std::ptrdiff_t>(packedRow)) {
        packed.resize(packedRow * static_cast<std::size_t>(pixels.height));
        for (int32_t y = 0; y < pixels.height; ++y)
            std::memcpy(packed.data() + packedRow * static_cast<std::size_t>(y), pixels.row(y),
                        packedRow);
        data = packed.data();
    }

    MagickPtr<ExceptionInfo> exception(AcquireExceptionInfo());
    MagickPtr<Image> image(ConstituteImage(static_cast<size_t>(pixels.width),
                                           static_cast<size_t>(pixels.height),
                                           info.channels == 3 ? "RGB" : "I", CharPixel, data,
                                           exception.get()));
    if (!image)
        return fail(IFL_ERROR_MEMORY, std::string("cannot prepare the ") + info.name + ": " +
                                          reasonOf(exception.get()));
    image->depth = 8;
    // Without a stated orientation the TGA coder stores the rows top first yet marks the file
    // bottom-up, and every other reader shows it upside down.
    image->orientation = TopLeftOrientation;
    MagickPtr<ImageInfo> imageInfo(AcquireImageInfo());
    // The coder is named on both the info and the image; MaxTextExtent - 1 bounds the copy to the
    // field.
    std::strncpy(imageInfo->magick, info.magick, MaxTextExtent - 1);
    std::strncpy(image->magick, info.magick, MaxTextExtent - 1);
    // Asks for true colour, so a 3-channel picture with few colours is not stored as a smaller
    // type.
    if (info.channels == 3)
        imageInfo->type = TrueColorType;

    size_t length = 0;
    std::unique_ptr<void, void* (*)(void*)> blob(
        ImageToBlob(imageInfo.get(), image.get(), &length, exception.get()), RelinquishMagickMemory);
    // The severity is checked as well, since a blob can come back with an error recorded in the
    // exception.
    if (!blob || exception->severity >= ErrorException)
        return failDestination(dest, IFL_ERROR_WRITE,
                               std::string("cannot encode the ") + info.name + " " + dest.path +
                                   ": " + reasonOf(exception.get()));
    // The encoded file exists fully in memory, so it reaches the destination in one append.
    return writeBytes(dest, blob.get(), length);
}

}  // namespace orvantix::imagelib
