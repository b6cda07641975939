#pragma once

#include "document/image.h"
#include "document/picture_metadata.h"
#include "files/file_outcome.h"
#include "imagelib/loader/image_library.h"

#include <filesystem>

namespace orvantix::files {

/// Writes `image` to `target` in the file type `fileType` (a type code with a writer, see
/// hasWriter), with the preparation that type needs: colour quantisation for GIF, grey levels
/// for PGM and WBMP, black and white at threshold 127 for PBM, the rows handed bottom to top
/// (in place, without a copy) for PNG;
/// `jpegQuality` (1 to 100) is used for JPEG only. The picture itself is never changed.
///
/// The picture goes to a new file beside the target; only when every library call and the
/// close succeeded, and, when it replaces an existing file, its flush to disk, does it take the
/// target's place. On any failure the target (if
/// it existed) is left exactly as it was, nothing else remains, and the outcome names the file
/// and the reason. Safe to call from any thread with distinct pictures.
///
/// `metadata`, the source file's, goes into the new file before it takes the target's place,
/// as the library's IFL_WriteMetadata puts it (orientation 1, the picture's own dimensions, no
/// old thumbnail). Parts the type cannot hold or that cannot be written are left out of a
/// file that is otherwise written, and named in the outcome's `metadataLeftOut`.
FileOutcome writePicture(const ImageLibrary& library, const Image& image, int fileType,
                         const std::filesystem::path& target, int jpegQuality,
                         const PictureMetadata& metadata = PictureMetadata());

}  // namespace orvantix::files
