// Entry points for metadata: thin shells over metadata/.
#include "api/guarded.h"
#include "core/error.h"
#include "metadata/metadata_fields.h"
#include "metadata/metadata_reader.h"
#include "metadata/metadata_writer.h"
#include "read/file_source.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <span>
#include <string>

using namespace orvantix::imagelib;

extern "C" {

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

IFL_API const uint8_t* IFL_GetColourProfile(const IflMetadata* metadata, size_t* size) {
    if (size != nullptr) *size = 0;
    if (metadata == nullptr || metadata->profile.empty()) return nullptr;
    if (size != nullptr) *size = metadata->profile.size();
    return metadata->profile.data();
}

IFL_API int IFL_GetMetadataText(const IflMetadata* metadata, int field, char* text, int capacity) {
    return guarded(IFL_ERROR, [&] {
        clearError();
        if (metadata == nullptr || !isMetadataField(field) || (text != nullptr && capacity <= 0)) {
            fail(IFL_ERROR_ARGUMENT, "bad arguments for a metadata text");
            return IFL_ERROR;
        }
        const std::string value = metadataField(*metadata, field);
        if (text != nullptr) {
            const std::size_t copied = std::min(value.size(), static_cast<std::size_t>(capacity - 1));
            std::memcpy(text, value.data(), copied);
            text[copied] = '\0';
        }
        return static_cast<int>(std::min<std::size_t>(value.size(), 1u << 30));
    });
}

IFL_API int IFL_WriteMetadata(const char* path, int pathFieldLength, const IflMetadata* metadata,
                              int32_t width, int32_t height) {
    return guarded(IFL_ERROR, [&] {
        clearError();
        if (path == nullptr || pathFieldLength <= 0 || metadata == nullptr || width <= 0 ||
            height <= 0) {
            fail(IFL_ERROR_ARGUMENT, "bad arguments for writing metadata");
            return IFL_ERROR;
        }
        const auto* end = static_cast<const char*>(std::memchr(path, '\0', pathFieldLength));
        const std::string name(path, end != nullptr ? end - path : pathFieldLength);
        if (name.empty()) {
            fail(IFL_ERROR_ARGUMENT, "the file name is empty");
            return IFL_ERROR;
        }
        std::string dropped;
        const int leftOut = writeMetadataFile(name, *metadata, width, height, dropped);
        if (leftOut > 0) fail(IFL_ERROR_UNSUPPORTED, dropped);
        return leftOut < 0 ? IFL_ERROR : leftOut;
    });
}

IFL_API void IFL_FreeMetadata(IflMetadata* metadata) {
    guarded([&] { delete metadata; });
}

}  // extern "C"
