// Entry points for reading: thin shells over the file source and the format registry.
#include "api/guarded.h"
#include "core/error.h"
#include "read/file_source.h"
#include "read/format_registry.h"
#include "read/magick_reader.h"

#include <cstring>
#include <new>

namespace {

using namespace orvantix::imagelib;

// A name in a fixed-length field: up to the first NUL, or the whole field.
std::string nameInField(const char* path, int fieldLength) {
    // memchr never looks past the field, so a field without NUL is read whole: "a.png" then NUL in
    // a field of 8 gives "a.png", and "abcd" in a field of 4 gives "abcd".
    const auto length = static_cast<std::size_t>(fieldLength);
    const void* end = std::memchr(path, '\0', length);
    return std::string(path, end != nullptr ? static_cast<const char*>(end) - path : length);
}

}  // namespace

extern "C" {

IFL_API IflSource* IFL_OpenFileSource(const char* path, int pathFieldLength) {
    return guarded(static_cast<IflSource*>(nullptr), [&]() -> IflSource* {
        clearError();
        if (path == nullptr || pathFieldLength <= 0) {
            fail(IFL_ERROR_ARGUMENT, "no file name was given");
            return nullptr;
        }
        const std::string name = nameInField(path, pathFieldLength);
        // A field that starts with NUL yields an empty name, refused like a missing one.
        if (name.empty()) {
            fail(IFL_ERROR_ARGUMENT, "no file name was given");
            return nullptr;
        }
        try {
            // release passes ownership of the source to the caller, who gives it back through
            // IFL_CloseSource.
            return openFileSource(name).release();
        } catch (const std::bad_alloc&) {
            fail(IFL_ERROR_MEMORY, "not enough memory to open " + name);
            return nullptr;
        }
    });
}

IFL_API int IFL_GuessFileType(IflSource* source) {
    return guarded(int{IFL_TYPE_UNKNOWN}, [&]() -> int {
        clearError();
        if (source == nullptr) {
            fail(IFL_ERROR_ARGUMENT, "no source was given");
            return IFL_TYPE_UNKNOWN;
        }
        try {
            const FormatReader* reader = nullptr;
            // When findSourceReader returns false the call gives IFL_TYPE_UNKNOWN without adding a
            // message here; a true result with a null reader means no reader was found.
            if (!findSourceReader(*source, reader)) return IFL_TYPE_UNKNOWN;
            if (reader != nullptr) return reader->type;
            // The message tells an empty source apart from one of an unknown type by how many
            // bytes remain to be read.
            fail(IFL_ERROR_FORMAT, sourceRemaining(*source) == 0
                                       ? source->path + " is empty"
                                       : source->path + " is not a picture of a supported type");
        } catch (const std::bad_alloc&) {
            fail(IFL_ERROR_MEMORY, "not enough memory to read " + source->path);
        }
        return IFL_TYPE_UNKNOWN;
    });
}

IFL_API int IFL_Seek(IflSource* source, long offset, int whence) {
    return guarded(IFL_ERROR, [&] {
        clearError();
        if (source == nullptr) {
            fail(IFL_ERROR_ARGUMENT, "no source was given");
            return IFL_ERROR;
        }
        return seekSource(*source, offset, whence) ? 0 : IFL_ERROR;
    });
}

IFL_API uint8_t* IFL_ReadImage(IflSource* source, int32_t* width, int32_t* height,
                               int reserved1, int reserved2) {
    // Both sizes are zeroed before any check, so every failure, an exception included, reports 0
    // by 0.
    if (width != nullptr) *width = 0;
    if (height != nullptr) *height = 0;
    return guarded(static_cast<uint8_t*>(nullptr), [&]() -> uint8_t* {
        clearError();
        if (source == nullptr || width == nullptr || height == nullptr || reserved1 != 0 ||
            reserved2 != 0) {
            fail(IFL_ERROR_ARGUMENT, "bad arguments for reading a picture");
            return nullptr;
        }
        try {
            RgbImage image;
            if (!readSource(*source, image)) return nullptr;
            *width = image.width;
            *height = image.height;
            // The pixel buffer leaves the image's ownership and passes to the caller.
            return image.pixels.release();
        } catch (const std::bad_alloc&) {
            fail(IFL_ERROR_MEMORY, "not enough memory to read " + source->path);
            return nullptr;
        } catch (const std::exception& error) {
            fail(IFL_ERROR_CORRUPT, "cannot read " + source->path + ": " + error.what());
            return nullptr;
        }
    });
}

IFL_API void IFL_CloseSource(IflSource* source) {
    guarded([&] { delete source; });
}

IFL_API void IFL_Exit(void) {
    // shutdownMagick runs under guarded, so nothing thrown while shutting down leaves through the
    // C boundary.
    guarded([] { shutdownMagick(); });
}

}  // extern "C"
