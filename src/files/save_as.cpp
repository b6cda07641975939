#include "files/save_as.h"

#include "files/picture_writer.h"

namespace orvantix::files {

SaveAsResult saveAs(const ImageLibrary& library, const Image& image, std::string_view returnedPath,
                    int filterIndex, int jpegQuality) {
    SaveAsResult result;
    result.name = savedNameFor(returnedPath, filterIndex);
    result.outcome = writePicture(library, image, result.name.fileType, result.name.path, jpegQuality);
    return result;
}

}  // namespace orvantix::files
