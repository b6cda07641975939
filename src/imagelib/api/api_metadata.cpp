// Entry points for metadata: thin shells over metadata/.
#include "api/guarded.h"
#include "core/error.h"
#include "metadata/metadata_fields.h"
#include "metadata/metadata_reader.h"
#include "metadata/metadata_writer.h"
#include "read/file_source.h"
#include "write/destination.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

using namespace orvantix::imagelib;

extern "C" {

// Reads from the bytes already in memory when the source was loaded, otherwise from its file. The
// result is allocated with new, so it must be released through IFL_FreeMetadata, which deletes it.
IFL_API IflMetadata* IFL_ReadMetadata(IflSource* source) {
    return guarded(static_cast<IflMetadata*>(nullptr), [&]() -> IflMetadata* {
        clearError();
        if (source == nullptr) {
            fail(IFL_ERROR_ARGUMENT, "no source was given");
            return nullptr;
        }
        try {
            if (source->loaded) {
                const std::span<const uint8_t> content(source->content.get(),
                                                       static_cast<std::size_t>(source->size));
                return new IflMetadata(readMetadataBytes(content));
            }
            return new IflMetadata(readMetadataFile(source->path));
        } catch (const std::bad_alloc&) {
            fail(IFL_ERROR_MEMORY, "not enough memory to read the metadata of " + source->path);
            return nullptr;
        }
    });
}

IFL_API int IFL_GetMetadataParts(const IflMetadata* metadata) {
    return guarded(IFL_ERROR, [&] {
        clearError();
        if (metadata == nullptr) {
            fail(IFL_ERROR_ARGUMENT, "no metadata was given");
            return IFL_ERROR;
        }
        return metadataParts(*metadata);
    });
}

// Not guarded and clears no error, since it only reads. The pointer is into the metadata's own
// profile, so it stays valid only while the metadata does; an empty profile gives nullptr and size
// 0.
IFL_API const uint8_t* IFL_GetColourProfile(const IflMetadata* metadata, size_t* size) {
    if (size != nullptr) *size = 0;
    if (metadata == nullptr || metadata->profile.empty()) return nullptr;
    if (size != nullptr) *size = metadata->profile.size();
    return metadata->profile.data();
}

IFL_API int IFL_GetMetadataText(const IflMetadata* metadata, int field, char* text, int capacity) {
    return guarded(IFL_ERROR, [&] {
        clearError();
        // text may be null to ask only for the length, but a given buffer needs a positive
        // capacity.
        if (metadata == nullptr || !isMetadataField(field) || (text != nullptr && capacity <= 0)) {
            fail(IFL_ERROR_ARGUMENT, "bad arguments for a metadata text");
            return IFL_ERROR;
        }
        const std::string value = metadataField(*metadata, field);
        if (text != nullptr) {
            // The copy is cut to capacity - 1 and always ends with NUL: a 10-character value in a
            // buffer of 4 gives 3 characters, and the return of 10 shows that it was cut.
            const std::size_t copied = std::min(value.size(), static_cast<std::size_t>(capacity - 1));
            std::memcpy(text, value.data(), copied);
            text[copied] = '\0';
        }
        // The length is capped at 2^30 so that it always fits the int result.
        return static_cast<int>(std::min<std::size_t>(value.size(), 1u << 30));
    });
}

IFL_API int IFL_WriteMetadata(IflDest* dest, const IflMetadata* metadata, int32_t width,
                              int32_t height) {
    const int result = guarded(IFL_ERROR, [&] {
        clearError();
        if (dest == nullptr || metadata == nullptr || width <= 0 || height <= 0 ||
            dest->target == nullptr) {
            fail(IFL_ERROR_ARGUMENT, "bad arguments for writing metadata (the destination "
                                     "must be built in memory)");
            return IFL_ERROR;
        }
        if (dest->broken) {
            fail(dest->failureCode, dest->failure);
            return IFL_ERROR;
        }
        const uint8_t* data = nullptr;
        std::size_t size = 0;
        // Once mapped, the content is unmapped on every path: the catch below unmaps and rethrows,
        // so guarded still turns the exception into IFL_ERROR.
        if (!mappedContent(*dest, data, size)) return IFL_ERROR;
        int leftOut = 0;
        std::string dropped;
        std::optional<std::vector<uint8_t>> rewritten;
        try {
            rewritten = withMetadata({data, size}, dest->writtenType, *metadata, width, height, leftOut, dropped);
        } catch (...) {
            if (data != nullptr) munmap(const_cast<uint8_t*>(data), size);
            throw;
        }
        if (data != nullptr) munmap(const_cast<uint8_t*>(data), size);
        // Without a rewritten file the destination keeps the bytes already written.
        if (rewritten) {
            dest->replacement = std::move(*rewritten);
            dest->replaced = true;
        }
        // Fields that could not be written do not fail the call: it returns their count, a
        // positive number, with the reason set as an IFL_ERROR_UNSUPPORTED error.
        if (leftOut > 0) fail(IFL_ERROR_UNSUPPORTED, dropped);
        return leftOut;
    });
    // Whatever stopped it, the file cannot be trusted: IFL_CloseDest reports it too.
    if (result < 0 && dest != nullptr && dest->target != nullptr && !dest->broken) {
        // Only the first failure is kept, since a destination already marked broken is left alone.
        dest->broken = true;
        dest->failureCode = lastErrorCode();
        dest->failure = lastErrorMessage();
    }
    return result;
}

IFL_API void IFL_FreeMetadata(IflMetadata* metadata) {
    // delete on nullptr does nothing, so freeing a null metadata pointer is allowed.
    guarded([&] { delete metadata; });
}

}  // extern "C"
