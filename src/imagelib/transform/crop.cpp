/*
 * Checks a crop rectangle against a picture and copies that rectangle's pixels row by row into
 * another view.
 */
#include "transform/crop.h"

#include "core/error.h"

#include <cstring>
#include <string>

namespace orvantix::imagelib {

bool checkCropRect(const IflRect& rect, int32_t width, int32_t height) {
    // Example: {2, 1, 5, 3} fits a 5 x 3 picture, since right and bottom may equal its width and
    // height.
    if (rect.left >= 0 && rect.top >= 0 && rect.left < rect.right && rect.top < rect.bottom &&
        rect.right <= width && rect.bottom <= height)
        return true;
    return fail(IFL_ERROR_ARGUMENT,
                "the crop rectangle (" + std::to_string(rect.left) + ", " +
                    std::to_string(rect.top) + ", " + std::to_string(rect.right) + ", " +
                    std::to_string(rect.bottom) + ") is empty or outside the " +
                    std::to_string(width) + " x " + std::to_string(height) + " picture");
}

void crop(const ImageView& source, const MutableImageView& destination, const IflRect& rect) {
    const std::size_t rowLength =
        static_cast<std::size_t>(rect.right - rect.left) * source.bytesPerPixel;
    // Example: that rectangle at 3 bytes per pixel copies 9 bytes from 6 bytes into source rows 1
    // and 2 to destination rows 0 and 1.
    for (int32_t y = rect.top; y < rect.bottom; ++y)
        std::memcpy(destination.row(y - rect.top),
                    source.row(y) + static_cast<std::ptrdiff_t>(rect.left) * source.bytesPerPixel,
                    rowLength);
}

}  // namespace orvantix::imagelib
