#include "read/rgb_image.h"

#include "core/error.h"

namespace orvantix::imagelib {

bool allocateRgbImage(RgbImage& image, int64_t width, int64_t height) {
    if (!checkDimensions(width, height)) return false;
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    auto* block = static_cast<uint8_t*>(std::malloc(bytes));
    if (block == nullptr)
        return fail(IFL_ERROR_MEMORY, "not enough memory for a picture of " +
                                          std::to_string(width) + " x " +
                                          std::to_string(height) + " pixels");
    image.pixels.reset(block);
    image.width = static_cast<int32_t>(width);
    image.height = static_cast<int32_t>(height);
    return true;
}

}  // namespace orvantix::imagelib
