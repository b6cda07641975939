/*
 * Resolves the Save dialog's path and filter index into a name and file type with savedNameFor,
 * then writes there with writePicture and returns both. An index that savedNameFor rejects throws
 * out of saveAs.
 */
#include "files/save_as.h"

#include "files/picture_writer.h"

namespace orvantix::files {

SaveAsResult saveAs(const ImageLibrary& library, const Image& image, std::string_view returnedPath,
                    int filterIndex, int jpegQuality, const PictureMetadata& metadata) {
    SaveAsResult result;
    result.name = savedNameFor(returnedPath, filterIndex);
    result.outcome = writePicture(library, image, result.name.fileType, result.name.path,
                                  jpegQuality, metadata);
    return result;
}

}  // namespace orvantix::files
