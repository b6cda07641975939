// orvantix-cli info FILE: the type code and size of a picture.
#include "cli/commands.h"
#include "document/picture_reader.h"

#include <iostream>

namespace orvantix::cli {

int runInfo(const Arguments& arguments) {
    if (arguments.size() != 1) {
        std::cerr << "Usage: orvantix-cli info FILE\n";
        return kExitUsage;
    }
    const ImageLibrary* library = loadImageLibrary();
    if (library == nullptr) return kExitFailure;
    const PictureRead read = readPicture(*library, arguments[0]);
    if (!read.ok()) {
        std::cerr << arguments[0] << ": " << read.error << '\n';
        return kExitFailure;
    }
    std::cout << read.fileType << ' ' << read.image.width() << 'x' << read.image.height() << '\n';
    return kExitOk;
}

}  // namespace orvantix::cli
