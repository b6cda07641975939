#pragma once

#include "document/image.h"
#include "document/picture_metadata.h"
#include "imagelib/loader/image_library.h"

#include <filesystem>
#include <string>

namespace orvantix {

/// A picture read from a file, or why it could not be read.
struct PictureRead {
    Image image;
    int fileType = IFL_TYPE_UNKNOWN;  ///< the type code the library found in the content
    PictureMetadata metadata;         ///< what the file carries besides the pixels
    std::string error;                ///< empty on success; otherwise a readable reason

    bool ok() const { return error.empty(); }
};

/// Opens `path` through the library, asks its type, rewinds and reads it into a new picture,
/// then its metadata (damaged metadata is left out, never a reason to fail). Never throws for a
/// bad file: the reason comes back in `error`.
PictureRead readPicture(const ImageLibrary& library, const std::filesystem::path& path);

}  // namespace orvantix
