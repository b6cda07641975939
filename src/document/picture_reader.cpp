/*
 * Reads a file's type, pixels and metadata through the library's function pointers and packs them,
 * or the reason for failure, into a PictureRead.
 */
#include "document/picture_reader.h"

namespace orvantix {

PictureRead readPicture(const ImageLibrary& library, const std::filesystem::path& path) {
    PictureRead result;
    if (library.readImage == nullptr || library.closeSource == nullptr) {
        result.error = "the image library is not loaded";
        return result;
    }
    const std::string name = path.string();
    // The length passed counts the terminating zero, so a 10-character path gives 11.
    IflSource* source = library.openFileSource(name.c_str(), static_cast<int>(name.size() + 1));
    if (source == nullptr) {
        result.error = library.lastErrorMessage();
        return result;
    }
    result.fileType = library.guessFileType(source);
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint8_t* pixels = nullptr;
    // An unknown type or a failed rewind skips the read, which leaves pixels null.
    if (result.fileType != IFL_TYPE_UNKNOWN && library.seek(source, 0, 0) == 0)
        pixels = library.readImage(source, &width, &height, 0, 0);
    if (pixels == nullptr)
        result.error = library.lastErrorMessage();
    else
        result.metadata = PictureMetadata(library, library.readMetadata(source));
    // The source is closed on every path past opening, before the pixels are adopted.
    library.closeSource(source);
    if (pixels != nullptr) result.image = Image::adopt(pixels, width, height);
    // This covers a failed read whose library message was empty.
    if (!result.ok() && result.error.empty()) result.error = "the file could not be read";
    return result;
}

}  // namespace orvantix
