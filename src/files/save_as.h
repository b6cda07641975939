#pragma once

#include "document/image.h"
#include "document/picture_metadata.h"
#include "files/file_outcome.h"
#include "files/save_naming.h"
#include "imagelib/loader/image_library.h"

#include <string_view>

namespace orvantix::files {

/// The result of writing the Save dialog's choice.
struct SaveAsResult {
    SavedName name;       ///< what the current path, title, type and caption become on success
    FileOutcome outcome;  ///< on failure the caller keeps its name and the modified mark
};

/// Writes `image` where the Save dialog's returned path and filter index say (the name rules of
/// savedNameFor, the writing of writePicture, `metadata` carried as it carries it).
/// `filterIndex` is 1 to 14.
SaveAsResult saveAs(const ImageLibrary& library, const Image& image, std::string_view returnedPath,
                    int filterIndex, int jpegQuality,
                    const PictureMetadata& metadata = PictureMetadata());

}  // namespace orvantix::files
