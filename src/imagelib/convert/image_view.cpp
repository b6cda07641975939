/*
 * Validates a caller's buffer argument before any entry point reads it, recording the first
 * problem found as the call's error.
 */
#include "convert/image_view.h"

#include "core/error.h"

#include <string>

namespace orvantix::imagelib {

bool checkImageArguments(const void* pixels, int64_t width, int64_t height, int64_t rowBytes,
                         int bytesPerPixel, const char* what) {
    if (pixels == nullptr)
        return fail(IFL_ERROR_ARGUMENT, std::string("no ") + what + " buffer was given");
    // checkPictureDimensions records its own reason, so only its false is passed on.
    if (!checkPictureDimensions(width, height))
        return false;
    // width is int64_t and already bounded by the dimension check, so this product is computed in
    // 64 bits.
    if (rowBytes < width * bytesPerPixel)
        return fail(IFL_ERROR_ARGUMENT,
                    std::string("the ") + what + " rows are " + std::to_string(rowBytes) +
                        " bytes, shorter than " + std::to_string(width) + " pixels of " +
                        std::to_string(bytesPerPixel) + " bytes");
    return true;
}

}  // namespace orvantix::imagelib
